#pragma once

namespace levels {

// What the sound levels ask of the window.
class LevelsView {
public:
    virtual ~LevelsView() = default;

    // The image `im` shows picture `picture` (1 to 7) of the image list `img`.
    virtual void showVolumePicture(int picture) = 0;
};

}  // namespace levels

#pragma once

namespace levels {

// What the volume steps ask of the window.
class VolumeView {
public:
    virtual ~VolumeView() = default;

    // The volume panel shows bar picture `picture` (1 to 7) of the volume pictures.
    virtual void showVolumePicture(int picture) = 0;
};

}  // namespace levels

#pragma once

#include "levels/VolumeView.h"

namespace platform {
class Image;
class ImageList;
}  // namespace platform

// The volume panel's picture: it shows the bar picture of the current step from the
// volume pictures.
class VolumePanel final : public levels::VolumeView {
public:
    VolumePanel(platform::Image& volumePicture, const platform::ImageList& volumePictures)
        : volumePicture_(volumePicture), volumePictures_(volumePictures)
    {
    }

    void showVolumePicture(int picture) override;
    // The picture shown, again from the volume pictures (after they changed scale).
    void showAgain() { showVolumePicture(shown_); }

private:
    int shown_ = 0;
    platform::Image& volumePicture_;
    const platform::ImageList& volumePictures_;
};

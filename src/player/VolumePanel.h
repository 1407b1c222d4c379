#pragma once

#include "levels/LevelsView.h"

namespace platform {
class Image;
class ImageList;
}  // namespace platform

// The volume panel's picture: `im` shows the bar picture of the image list `img` that
// belongs to the current step.
class VolumePanel final : public levels::LevelsView {
public:
    VolumePanel(platform::Image& im, const platform::ImageList& img) : im_(im), img_(img) {}

    void showVolumePicture(int picture) override;

private:
    platform::Image& im_;
    const platform::ImageList& img_;
};

#pragma once

#include "controls/Control.h"

#include <QImage>

#include <vector>

namespace platform {

// An image list: pictures of one size held by index, counted from 1. Invisible.
class ImageList : public Control {
public:
    int count() const { return int(images_.size()); }
    void add(const QImage& image) { images_.push_back(image); }
    void clear() { images_.clear(); }

    // The picture at `index` (1 to count()); a null image for any other index.
    QImage image(int index) const
    {
        return index >= 1 && index <= count() ? images_[std::size_t(index - 1)] : QImage();
    }

private:
    std::vector<QImage> images_;
};

}  // namespace platform

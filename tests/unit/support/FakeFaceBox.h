#pragma once

#include "skin/FaceBox.h"

#include <QColor>
#include <QImage>

// A picture box of its own persistent image that counts its clears and repaints.
class FakeFaceBox final : public skin::FaceBox {
public:
    FakeFaceBox(QSize drawingArea, QColor back) : image_(drawingArea, QImage::Format_RGB32), back_(back)
    {
        image_.fill(back_);
    }

    QImage& image() override { return image_; }
    void clear() override
    {
        image_.fill(back_);
        ++clears;
    }
    void refresh() override { ++refreshes; }

    QRgb back() const { return back_.rgb(); }

    int clears = 0;
    int refreshes = 0;

private:
    QImage image_;
    QColor back_;
};

#pragma once

#include <QImage>

namespace skin {

// A picture box that receives button faces: its persistent image and its repaint.
class FaceBox {
public:
    virtual ~FaceBox() = default;

    virtual QImage& image() = 0;  // the persistent image of the drawing area
    virtual void clear() = 0;     // fill the image with the back colour, schedule a repaint
    virtual void refresh() = 0;   // schedule a repaint after drawing into image()
};

// A FaceBox over any box that has image(), clear() and refresh() of its own, so a window
// hands its picture boxes to the skin without deriving them from FaceBox.
template <class Box> class FaceBoxOf final : public FaceBox {
public:
    explicit FaceBoxOf(Box& box) : box_(box) {}

    QImage& image() override { return box_.image(); }
    void clear() override { box_.clear(); }
    void refresh() override { box_.refresh(); }

private:
    Box& box_;
};

}  // namespace skin

#pragma once

#include "controls/Control.h"
#include "controls/LabelStyle.h"
#include "drawing/TextPicture.h"
#include "windowing/ServerScroll.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <memory>

namespace platform {

// A caption that scrolls through its container, as a label does that moves often. Its
// widget covers the whole container and stays there, drawing the container's picture and,
// over it, the caption at its place; its mouse events come from the whole container, from
// the container's top-left corner, and a screen reader finds it there. The caption is drawn
// as a label of the same style draws it.
//
// Moved by its owner, it repaints that one widget at once, with nothing else of the window:
// Qt moves no child, works out no uncovered area of the container and sends no update
// request round the event loop. Scrolling by itself (on X11, over a container of one
// colour), it moves on the X server: Qt paints it only when the window is exposed, the
// caption or the device pixel ratio changes, and each paint hands the server its strip.
class ScrollingCaption : public QWidget, public Placed {
public:
    // `containerPicture` is the picture the container shows, in its logical pixels; it
    // must outlive the caption.
    ScrollingCaption(QWidget& container, ScaleUnit containerUnit, const LabelStyle& style,
                     const QImage& containerPicture);
    ~ScrollingCaption() override;

    QString caption() const { return caption_; }
    void setCaption(const QString& caption);

    void prepareText() override;

    // From now on the caption moves by itself by `rule`, a tick every `periodMs`: true where
    // it can; elsewhere false, and its owner moves it as before.
    bool scrollByItself(ScrollRule rule, int periodMs);
    // The caption's left in its container's unit, wherever it scrolls.
    float currentLeft() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resized() override;
    void placeAt(QPoint pixels) override;
    int pixelWidth() const override;

private:
    TextLook look() const { return captionLook(style_, caption_, font(), inContainer_.size()); }
    void fitToCaption();
    void followScroll();
    void handStrip(const QTransform& device);
    bool framed() const;
    void watchExposure();

    LabelStyle style_;
    QString caption_;
    TextPicture picture_;
    const QImage& containerPicture_;
    QRect inContainer_;  // the caption's place and size in the container (the widget's own
                         // geometry is the container's)
    std::unique_ptr<ServerScroll> scroll_;
    QObject* watchedWindow_ = nullptr;
};

}  // namespace platform

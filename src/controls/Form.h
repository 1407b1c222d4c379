#pragma once

#include "controls/Control.h"
#include "windowing/TaskbarHint.h"

#include <QColor>
#include <QImage>
#include <QRegion>
#include <QWidget>

namespace platform {

// A form: the frameless top-level window. Its own surface keeps its drawing in a
// persistent image (Format_RGB32, the client size), first filled with the back colour;
// its picture is drawn into it unscaled at (0, 0). The image takes the picture's scale
// (its device pixel ratio: the client size times that many pixels), so a picture drawn
// for the screen's ratio keeps every one of its pixels. Its outline is the mask the skin sets.
// On X11 the window is opaque and the mask is its X shape, which the X server and
// compositors cut it to. On Wayland, where a mask only limits input, the window has an
// alpha channel and paints nothing outside the mask, nor, along its edge, the image's
// pixels of the back colour (at the image's scale, the screen's pixels), so the compositor
// shows what lies behind there; the controls paint as everywhere.
// On X11 the window has no taskbar or pager entry unless asked for one, also when shown
// again after hiding (Wayland offers no way to ask for that).
//
// Load is raised once, when the window is first shown, before anything is mapped.
// mapRequested() is emitted once, right after the window has first asked to be mapped and
// before its first frame is painted (that waits for the display to expose the window):
// work to be on the screen with the first frame, which the frame itself does not need,
// runs there, while a window manager places the window.
// firstFrameShown() is emitted once, after the first frame has been painted and handed to
// the display: work that the first frame does not need waits for it.
// Any close request raises Unload, closes the window and emits unloaded(); the owner
// ends the program there.
class Form : public QWidget, public Control {
    Q_OBJECT
public:
    Form(QSize clientSize, QColor backColor);

    QImage& image() { return image_; }
    const QImage& image() const { return image_; }
    ScaleUnit scaleUnit() const { return ScaleUnit::Pixels; }

    void refresh();  // schedule a repaint after drawing into image()
    void setPicture(const QImage& picture);

    void setVisible(bool visible) override;
    // Gives the window a taskbar and pager entry or takes it away; false off X11.
    bool setTaskbarEntry(bool onTaskbar);

signals:
    void mapRequested();
    void firstFrameShown();
    void unloaded();
    // The window is now on a screen of another device pixel ratio (moved to another
    // screen, or the screen's own changed).
    void ratioChanged(qreal ratio);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    const QImage& cutOut();
    const QRegion& grownMask();

    QColor backColor_;
    QImage image_;
    QImage cutOut_;  // on a translucent surface: the image, its back-colour pixels transparent
    qint64 cutOutKey_ = 0;
    QRegion maskGrownFrom_, grownMask_;
    qreal ratio_ = 0;  // the device pixel ratio last seen, 0 until the window is shown
    bool loaded_ = false;
    bool painted_ = false;
    TaskbarHint taskbar_{*this};
};

// Ends the program at once with status 0: the event loop returns, no further handler
// runs, and the objects of main() are destroyed in order.
void endProgram();

}  // namespace platform

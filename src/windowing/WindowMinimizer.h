#pragma once

#include <QObject>

class QWidget;

namespace platform {

// Minimizes a top-level window to its taskbar entry and brings it back to the front.
// On X11 Qt and the window manager both know a minimized window and undo the minimize on
// request. A Wayland compositor tells its clients nothing of a minimize and takes no
// request to undo one (Qt reports the window normal at once); there a window minimized
// here is unmapped and mapped anew to come back, unless it has been active since (the
// user brought it back from the taskbar).
class WindowMinimizer : public QObject {
public:
    explicit WindowMinimizer(QWidget& window);

    void minimize();
    void showInFront();  // normal, raised and active

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    bool minimizedUnseen_ = false;  // minimized on Wayland and not active since
};

}  // namespace platform

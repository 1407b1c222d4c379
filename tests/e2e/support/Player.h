#pragma once

#include "XDisplay.h"

#include <QImage>
#include <QProcess>
#include <QStringList>

// The built player (`corvanta`) run in the current session as a process group of its own,
// and its window. The destructor ends whatever is left of the group (SIGTERM, then
// SIGKILL), so a failing test never leaves the player running.
namespace e2e {

class Player {
public:
    // `environment`: extra NAME=value entries, e.g. "QT_SCALE_FACTOR=2"; `scale` the
    // factor they set (1.25, 2 ...).
    explicit Player(XDisplay& x, QStringList environment = {}, double scale = 1);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Another build of the player to run instead of the one built here (a benchmark's
    // older build); set before start().
    void setProgram(const QString& binary) { process_.setProgram(binary); }
    // The command line the binary starts with; none unless set.
    void setArguments(const QStringList& arguments) { process_.setArguments(arguments); }

    // Starts the binary and waits until its window is viewable (at most 10 s).
    bool start();

    qint64 pid() const { return pid_; }
    WindowId window() const { return window_; }
    double scale() const { return scale_; }
    bool running();
    // Waits for the end of the process; true when it ended within `ms`.
    bool waitForExit(int ms);
    // Exit status 0 after a normal end; -1 while running or after a crash.
    int exitCode();
    // Whether any live (not zombie) process is left in the player's process group: the
    // player itself or anything it started.
    bool groupAlive() const;

    MapState mapState() { return x_.mapState(window_); }
    QPoint origin() { return x_.geometry(window_).topLeft(); }
    QRect geometry() { return x_.geometry(window_); }
    // A window pixel (logical) as a root point, at the middle of its device pixels.
    QPoint at(QPoint windowPixel);
    // A screenshot of the window's rectangle, in device pixels.
    QImage shot();

    // Left click on a window pixel.
    bool click(QPoint windowPixel, int button = 1);

private:
    XDisplay& x_;
    QProcess process_;
    double scale_;
    qint64 pid_ = 0;
    WindowId window_ = 0;
};

}  // namespace e2e

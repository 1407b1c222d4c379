/*
 * Runs the player in a session of its own and finds its window by process id and size. The
 * constructor only prepares the process; start() launches it and fills in pid_ and window_, which
 * the click and screenshot calls rely on, so it must succeed first. Because the child calls
 * setsid, its pid is also its process group id, and the destructor and groupAlive() use that to
 * reach what it started in that group.
 */
#include "Player.h"

#include "Geometry.h"
#include "Pointer.h"
#include "Screenshot.h"
#include "Wait.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <csignal>
#include <unistd.h>

namespace e2e {

namespace {

// The state and process group of a /proc/PID/stat line; after the command's closing
// parenthesis come "STATE PPID PGRP ...".
bool liveInGroup(const QByteArray& stat, qint64 group)
{
    // The command may itself hold spaces or parentheses, so the split starts after the last ")"
    // and its space: "7 (a b) S 1 7" gives the fields S, 1 and 7.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 2 && fields[0] != "Z" && fields[2].toLongLong() == group;
}

}  // namespace

Player::Player(XDisplay& x, QStringList environment, double scale) : x_(x), scale_(scale)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");  // the test itself may run offscreen
    for (const QString& entry : environment)
        env.insert(entry.section('=', 0, 0), entry.section('=', 1));
    process_.setProcessEnvironment(env);
    process_.setProgram(QStringLiteral(CORVANTA_BINARY));
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
    process_.setChildProcessModifier([] { ::setsid(); });
}

Player::~Player()
{
    // Until a launch succeeds pid_ is 0, and a kill on 0 would signal the test's own process
    // group.
    if (pid_ <= 0)
        return;
    if (process_.state() != QProcess::NotRunning) {
        ::kill(-pid_, SIGTERM);
        if (!process_.waitForFinished(2000)) {
            ::kill(-pid_, SIGKILL);
            process_.waitForFinished(5000);
        }
    }
    ::kill(-pid_, SIGKILL);  // anything the player started in its group
}

bool Player::start()
{
    process_.start();
    if (!process_.waitForStarted(5000))
        return false;
    pid_ = process_.processId();
    const QSize size = geometry::kWindow * scale_;
    // The wait also ends when the process dies, so a crash at startup does not use up the 10 s;
    // window_ then tells the two endings apart.
    return waitUntil([&] { return !running() || (window_ = x_.viewableWindowOf(pid_, size)) != 0; }, 10000)
           && window_ != 0;
}

bool Player::running()
{
    process_.waitForFinished(0);  // takes note of an end that happened
    return process_.state() != QProcess::NotRunning;
}

bool Player::waitForExit(int ms)
{
    return waitUntil([&] { return !running(); }, ms);
}

int Player::exitCode()
{
    if (running() || process_.exitStatus() != QProcess::NormalExit)
        return -1;
    return process_.exitCode();
}

bool Player::groupAlive() const
{
    if (pid_ <= 0)
        return false;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat("/proc/" + entry + "/stat");
        if (entry.front().isDigit() && stat.open(QIODevice::ReadOnly) && liveInGroup(stat.readAll(), pid_))
            return true;
    }
    return false;
}

QPoint Player::at(QPoint windowPixel)
{
    // At scale 2, window pixel 42 gives 84 + 1 = 85; at 1.25 it gives 52.5 + 0.625, floored to 53.
    const QPointF middle = QPointF(windowPixel) * scale_ + QPointF(scale_ / 2, scale_ / 2);
    return origin() + QPoint(int(std::floor(middle.x())), int(std::floor(middle.y())));
}

QImage Player::shot()
{
    return screenshot(geometry());
}

bool Player::click(QPoint windowPixel, int button)
{
    return pointer::click(at(windowPixel), button);
}

}  // namespace e2e

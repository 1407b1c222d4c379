#pragma once

#include "controls/Control.h"
#include "numbers/TimerFloor.h"

#include <QObject>
#include <QTimer>

namespace platform {

// A timer control: while enabled with an interval above 0 it raises Timer every interval
// milliseconds, never faster than the floor. A tick that falls due while another handler
// runs comes after it, and ticks do not queue up: however long a handler ran, at most one
// tick follows it.
//
// A handler that knows when it next has something to do says so with tickOnceIn() or
// holdTicks(); the timer then ticks only then, and setInterval(), setEnabled(true) and
// wake() start the regular ticks again.
class Timer : public QObject, public Control {
public:
    Timer(QObject& owner, int interval, bool enabled);

    void setInterval(int ms);  // restarts the count
    void setEnabled(bool enabled);

    // While the timer ticks at all: the next tick comes once, ms from now (at least 1 ms,
    // not held to the floor), in place of the regular ones.
    void tickOnceIn(int ms);
    // While the timer ticks at all: no tick until the next tickOnceIn() or restart.
    void holdTicks();
    // The regular ticks again, the next one period from now at the latest; a tick already
    // due sooner stays, so waking over and over does not put the ticks off.
    void wake();
    // While the timer ticks at all: its tick now, as if it had come, so its handler says
    // when the next one comes.
    void tickNow();

    // The period the timer really ticks at; 0 while it does not tick.
    int period() const;

private:
    void apply();

    QTimer timer_;
    int interval_;
    bool enabled_;
};

}  // namespace platform

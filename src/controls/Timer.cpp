#include "controls/Timer.h"

#include <algorithm>

namespace platform {

Timer::Timer(QObject& owner, int interval, bool enabled) : QObject(&owner), interval_(interval), enabled_(enabled)
{
    // A precise timer is rescheduled from the time it fired, so a late tick is followed
    // by a full period, never by a burst of the ticks it missed.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { events.raise(Event::Timer); });
    apply();
}

void Timer::setInterval(int ms)
{
    interval_ = ms;
    apply();
}

void Timer::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    apply();
}

void Timer::tickOnceIn(int ms)
{
    if (period() == 0)
        return;
    timer_.setSingleShot(true);
    timer_.start(std::max(ms, 1));
}

void Timer::holdTicks()
{
    timer_.stop();
}

void Timer::wake()
{
    const int ms = period();
    if (ms == 0 || (timer_.isActive() && timer_.remainingTime() <= ms))
        return;  // a tick comes within a period anyway; a restart would put it off
    apply();
}

void Timer::tickNow()
{
    if (period() > 0)
        events.raise(Event::Timer);
}

int Timer::period() const
{
    return enabled_ && interval_ > 0 ? std::max(interval_, kTimerFloorMs) : 0;
}

void Timer::apply()
{
    timer_.setSingleShot(false);
    if (const int ms = period(); ms > 0)
        timer_.start(ms);
    else
        timer_.stop();
}

}  // namespace platform

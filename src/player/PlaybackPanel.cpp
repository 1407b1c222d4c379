/*
 * Carries out what playback asks of its view by passing each call to the control concerned,
 * through the references in c_. The timers of the elapsed readout and the knob are driven one tick
 * at a time: the caller names the delay to the next tick, or none to hold the timer. The panel's
 * own state is followersHeld_, which overrules those delays while the window cannot be seen.
 */
#include "player/PlaybackPanel.h"

#include "controls/Label.h"
#include "controls/PictureBox.h"
#include "controls/ScrollingCaption.h"
#include "controls/TextBox.h"
#include "controls/Timer.h"
#include "numbers/ScaleUnit.h"
#include "windowing/OpenFileDialog.h"

namespace {

void tickNext(platform::Timer& timer, std::optional<int> ms)
{
    if (ms)
        timer.tickOnceIn(*ms);
    else
        timer.holdTicks();
}

}  // namespace

PlaybackPanel::PlaybackPanel(const Controls& controls) : c_(controls)
{
    // The readout overwrites what the user types into it at its timer's next tick.
    c_.elapsedReadout.edited = [this] { c_.elapsedTimer.wake(); };
}

std::optional<QString> PlaybackPanel::chooseFile()
{
    return platform::openFileDialog(&c_.dialogOwner);
}

void PlaybackPanel::setTitle(const QString& text)
{
    c_.title.setCaption(text);
}

void PlaybackPanel::showDuration(const playback::DurationTexts& texts)
{
    c_.durationText.setCaption(texts.total);
    c_.durationSeconds.setCaption(texts.seconds);
}

float PlaybackPanel::knobLeft() const
{
    return c_.knob.left();
}

void PlaybackPanel::setKnobLeft(float left)
{
    c_.knob.setLeft(left);
}

void PlaybackPanel::setKnobFollowing(bool following)
{
    c_.knobTimer.setEnabled(following);
}

void PlaybackPanel::setElapsedInterval(int milliseconds)
{
    c_.elapsedTimer.setInterval(milliseconds);
}

void PlaybackPanel::showElapsed(const QString& text)
{
    c_.elapsedReadout.setText(text);
}

void PlaybackPanel::setNextElapsedTick(std::optional<int> ms)
{
    // A delay asked for while held is dropped, not kept for later; holdFollowers(false) makes up
    // for it with an immediate tick.
    tickNext(c_.elapsedTimer, followersHeld_ ? std::nullopt : ms);
}

void PlaybackPanel::setNextKnobTick(std::optional<int> ms)
{
    tickNext(c_.knobTimer, followersHeld_ ? std::nullopt : ms);
}

void PlaybackPanel::wakeFollowers()
{
    if (followersHeld_)
        return;
    c_.elapsedTimer.wake();
    c_.knobTimer.wake();
}

void PlaybackPanel::holdFollowers(bool held)
{
    // Show, hide and window state events can report the same state twice in a row; without this
    // check a repeated release would make both timers tick again at once.
    if (held == followersHeld_)
        return;
    followersHeld_ = held;
    for (platform::Timer* timer : {&c_.elapsedTimer, &c_.knobTimer}) {
        if (held)
            timer->holdTicks();
        else
            timer->tickNow();
    }
}

float PlaybackPanel::titleLeft() const
{
    return c_.title.currentLeft();
}

float PlaybackPanel::titleWidth() const
{
    return c_.title.unitWidth();
}

void PlaybackPanel::setTitleLeft(float left)
{
    c_.title.setLeft(left);
}

float PlaybackPanel::titleBoxWidth() const
{
    // The area's width is in pixels, and the result is in twips.
    return float(c_.titleBox.area().width()) * platform::kTwipsPerPixel;
}

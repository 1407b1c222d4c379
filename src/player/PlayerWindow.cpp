#include "player/PlayerWindow.h"

#include "player/ScreenReaderNames.h"

#include "controls/Image.h"
#include "controls/Label.h"
#include "controls/ScrollingCaption.h"
#include "controls/TextBox.h"
#include "controls/Timer.h"
#include "playback/TitleScroller.h"
#include "skin/WindowOutline.h"

#include <cmath>

using layout::Ctl;

PlayerWindow::PlayerWindow(media::MediaControl& media)
    : platform::Form({layout::kForm.width, layout::kForm.height}, layout::kForm.back.toQColor()),
      media_(media),
      controls_(*this),
      mover_(*this, control<platform::Label>(Ctl::dragStrip)),
      playbackPanel_({*this, control<platform::ScrollingCaption>(Ctl::title), box(Ctl::titleBox),
                      control<platform::Label>(Ctl::durationText), control<platform::Label>(Ctl::durationSeconds),
                      box(Ctl::knob), control<platform::Timer>(Ctl::elapsedTimer),
                      control<platform::Timer>(Ctl::knobTimer), control<platform::TextBox>(Ctl::elapsedReadout)}),
      volumePanel_(control<platform::Image>(Ctl::volumePicture), control<platform::ImageList>(Ctl::volumePictures)),
      volumeSteps_(volumePanel_, media_),
      mute_(media_),
      tray_(
          windowIcon(), [this](tray::TrayClick click) { onTrayClick(click); }, this)
{
    wireEvents();
    bindKeys();
    media_.watchNews([this] { onMediaNews(); });
    // Where the title scrolls by itself its timer has nothing left to do.
    titleScrollsItself_ = control<platform::ScrollingCaption>(Ctl::title)
                              .scrollByItself(&playback::titleLeftAfter, playback::kTitleTickMs);
    if (titleScrollsItself_)
        control<platform::Timer>(Ctl::titleTimer).setEnabled(false);
    describeForScreenReaders(
        controls_,
        {[this] { return media_.position(); }, [this] { return media_.duration(); },
         [this](double seconds) { seekTo(seconds); }},
        {[this] { return double(volumeSteps_.step()); }, [] { return double(levels::kVolumeSteps.back().step); },
         [this](double step) { volumeToStep(int(std::lround(step))); }, double(levels::kVolumeSteps.front().step)});
    connect(this, &platform::Form::ratioChanged, this, &PlayerWindow::followRatio);
}

// While the window is hidden or minimized nothing of it can be seen: the title's timer
// stops, and once the window shows again the title stands where the ticks missed meanwhile
// would have put it (a title that scrolls by itself does the same on its own); the elapsed
// readout and the knob stop looking at the engine, and look again as the window shows.
void PlayerWindow::holdWhileUnseen(bool unseen)
{
    playbackPanel_.holdFollowers(unseen);
    if (titleScrollsItself_ || unseen == titleHeld_.isValid())
        return;
    auto& timer = control<platform::Timer>(Ctl::titleTimer);
    timer.setEnabled(!unseen);
    if (unseen) {
        titleHeld_.start();
        return;
    }
    playback::catchUpTitle(playbackPanel_, long(titleHeld_.elapsed() / playback::kTitleTickMs));
    titleHeld_.invalidate();
}

void PlayerWindow::showEvent(QShowEvent* event)
{
    platform::Form::showEvent(event);
    holdWhileUnseen(isMinimized());
}

void PlayerWindow::hideEvent(QHideEvent* event)
{
    platform::Form::hideEvent(event);
    holdWhileUnseen(true);
}

// Hands each row's event to its handler. A mouse row gets the event's (button, shift,
// x, y); the others get nothing.
void PlayerWindow::wireEvents()
{
    for (const EventRow& row : eventTable()) {
        platform::ControlEvents& events = controls_.control(row.control).events;
        // EventRow's constructors pair mouse events with onMouse and the rest with onEvent, so the
        // pointer picked here is the one the row set.
        if (platform::ControlEvents::isMouse(row.event))
            events.mouse(row.event) = [this, h = row.onMouse](const platform::MouseArgs& a) { (this->*h)(a); };
        else
            events.plain(row.event) = [this, h = row.onEvent] { (this->*h)(); };
    }
}

#include "player/PlayerWindow.h"

#include "player/ScreenReaderNames.h"

#include "controls/Image.h"
#include "controls/Label.h"
#include "controls/TextBox.h"
#include "controls/Timer.h"
#include "skin/WindowOutline.h"

using layout::Ctl;

PlayerWindow::PlayerWindow(media::MediaControl& media)
    : platform::Form({layout::kForm.width, layout::kForm.height}, layout::kForm.back.toQColor()),
      media_(media),
      controls_(*this),
      mover_(*this, control<platform::Label>(Ctl::dragStrip)),
      playbackPanel_({*this, control<platform::Label>(Ctl::title), box(Ctl::titleBox),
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
    connect(this, &platform::Form::ratioChanged, this, &PlayerWindow::followRatio);
    describeForScreenReaders(controls_, {[this] { return media_.position(); }, [this] { return media_.duration(); },
                                         [this](double seconds) { seekTo(seconds); }});
}

// Hands each row's event to its handler. A mouse row gets the event's (button, shift,
// x, y); the others get nothing.
void PlayerWindow::wireEvents()
{
    for (const EventRow& row : eventTable()) {
        platform::ControlEvents& events = controls_.control(row.control).events;
        if (platform::ControlEvents::isMouse(row.event))
            events.mouse(row.event) = [this, h = row.onMouse](const platform::MouseArgs& a) { (this->*h)(a); };
        else
            events.plain(row.event) = [this, h = row.onEvent] { (this->*h)(); };
    }
}

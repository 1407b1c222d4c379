#include "player/Form1.h"

#include "playback/MediaControl.h"

Form1::Form1(playback::MediaControl& mp9)
    : platform::Form({layout::kForm.width, layout::kForm.height}, layout::kForm.back.toQColor(), layout::kKeyColor),
      mp9_(mp9),
      controls_(*this),
      mover_(*this, Label6()),
      playbackPanel_({*this, lb(), pic1(), lbtime(), lbdur(), ipos(), tm2(), tm3(), txcu()}),
      volumePanel_(im(), img()),
      tray_(windowIcon(), [this](int message) { trayMessage(message); }, this)
{
    wireEvents();
}

// Hands each row's event to its handler. A mouse row gets the event's (button, shift,
// x, y); the others get nothing.
void Form1::wireEvents()
{
    for (const EventRow& row : eventTable()) {
        platform::ControlEvents& events = control(row.control).events;
        if (platform::ControlEvents::isMouse(row.event))
            events.mouse(row.event) = [this, h = row.onMouse](const platform::MouseArgs& a) { (this->*h)(a); };
        else
            events.plain(row.event) = [this, h = row.onEvent] { (this->*h)(); };
    }
}

/*
 * Finds the hook for an event through mouse() or plain() and runs it if the owner has set one.
 */
#include "input/ControlEvents.h"

namespace platform {

ControlEvents::MouseHook& ControlEvents::mouse(Event e)
{
    switch (e) {
    case Event::MouseDown: return mouseDown;
    case Event::MouseUp: return mouseUp;
    // Anything but MouseDown and MouseUp ends here, so the event passed in must be a mouse event.
    default: return mouseMove;
    }
}

ControlEvents::Hook& ControlEvents::plain(Event e)
{
    switch (e) {
    case Event::Click: return click;
    case Event::DblClick: return dblClick;
    case Event::Timer: return timer;
    case Event::Load: return load;
    default: return unload;
    }
}

void ControlEvents::raise(Event e, const MouseArgs& args)
{
    if (const MouseHook& hook = mouse(e))
        hook(args);
}

void ControlEvents::raise(Event e)
{
    if (const Hook& hook = plain(e))
        hook();
}

}  // namespace platform

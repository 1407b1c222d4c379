#pragma once

#include "input/MouseArgs.h"

#include <functional>

namespace platform {

// The events a control raises. The owner sets the hooks it handles; an empty hook means
// the event does nothing.
enum class Event { MouseDown, MouseUp, MouseMove, Click, DblClick, Timer, Load, Unload };

struct ControlEvents {
    using MouseHook = std::function<void(const MouseArgs&)>;
    using Hook = std::function<void()>;

    MouseHook mouseDown;
    MouseHook mouseUp;
    MouseHook mouseMove;
    Hook click;
    Hook dblClick;
    Hook timer;
    Hook load;
    Hook unload;

    static constexpr bool isMouse(Event e)
    {
        return e == Event::MouseDown || e == Event::MouseUp || e == Event::MouseMove;
    }

    MouseHook& mouse(Event e);  // for MouseDown, MouseUp, MouseMove
    Hook& plain(Event e);       // for the others

    void raise(Event e, const MouseArgs& args);
    void raise(Event e);
};

}  // namespace platform

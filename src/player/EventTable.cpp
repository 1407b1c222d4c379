#include "player/Form1.h"

#include <algorithm>
#include <array>

using layout::Ctl;
using platform::Event;

// The event table: every control event the player handles, each to one handler of
// Form1. Events of other controls, and other events of these controls, do nothing.
std::span<const Form1::EventRow> Form1::eventTable()
{
    static constexpr std::array kRows = {
        //       control        event             handler
        EventRow{Ctl::Form1,    Event::Load,      &Form1::Form_Load},
        EventRow{Ctl::Label6,   Event::MouseMove, &Form1::Label6_MouseMove},
        EventRow{Ctl::Command5, Event::Click,     &Form1::Command5_Click},
    };
    static_assert(std::ranges::all_of(kRows, [](const EventRow& r) {
        return platform::ControlEvents::isMouse(r.event) ? r.onMouse != nullptr : r.onEvent != nullptr;
    }));
    return kRows;
}

void Form1::Form_Load()
{
    for (const StartupStep& step : startupSequence())
        (this->*step.run)();
}

// The window drag: a move with the left button alone held on the title strip.
void Form1::Label6_MouseMove(const platform::MouseArgs& a)
{
    if (a.button == platform::kLeftButton)
        mover_.move();
}

// "X": ends the program at once, without the Unload handler.
void Form1::Command5_Click()
{
    platform::endProgram();
}

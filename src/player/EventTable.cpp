#include "player/Form1.h"

#include "levels/Balance.h"
#include "levels/Mute.h"
#include "levels/VolumeSteps.h"
#include "playback/ElapsedReadout.h"
#include "playback/KnobDrag.h"
#include "playback/KnobFollow.h"
#include "playback/TitleScroller.h"
#include "playback/TransportCommands.h"
#include "skin/TransportFaces.h"

#include <array>

using layout::Ctl;
using platform::Event;

// The event table: every control event the player handles, each to one handler of
// Form1. Events of other controls, and other events of these controls, do nothing.
std::span<const Form1::EventRow> Form1::eventTable()
{
    static constexpr std::array kRows = {
        //       control          event             handler
        EventRow{Ctl::Form1,      Event::Load,      &Form1::Form_Load},
        EventRow{Ctl::Form1,      Event::Unload,    &Form1::Form_Unload},
        EventRow{Ctl::Label6,     Event::MouseMove, &Form1::Label6_MouseMove},
        EventRow{Ctl::pbuttons,   Event::MouseDown, &Form1::pbuttons_MouseDown},
        EventRow{Ctl::pbuttons,   Event::MouseUp,   &Form1::pbuttons_MouseUp},
        EventRow{Ctl::pbuttons,   Event::Click,     &Form1::pbuttons_Click},
        EventRow{Ctl::picpuse,    Event::MouseDown, &Form1::picpuse_MouseDown},
        EventRow{Ctl::picpuse,    Event::MouseUp,   &Form1::picpuse_MouseUp},
        EventRow{Ctl::picbalance, Event::MouseDown, &Form1::picbalance_MouseDown},
        EventRow{Ctl::picbalance, Event::Click,     &Form1::picbalance_Click},
        EventRow{Ctl::Command1,   Event::Click,     &Form1::Command1_Click},
        EventRow{Ctl::labplus,    Event::Click,     &Form1::labplus_Click},
        EventRow{Ctl::labne,      Event::Click,     &Form1::labne_Click},
        EventRow{Ctl::ipos,       Event::MouseDown, &Form1::ipos_MouseDown},
        EventRow{Ctl::ipos,       Event::MouseMove, &Form1::ipos_MouseMove},
        EventRow{Ctl::ipos,       Event::MouseUp,   &Form1::ipos_MouseUp},
        EventRow{Ctl::tm1,        Event::Timer,     &Form1::tm1_Timer},
        EventRow{Ctl::tm2,        Event::Timer,     &Form1::tm2_Timer},
        EventRow{Ctl::tm3,        Event::Timer,     &Form1::tm3_Timer},
        EventRow{Ctl::Command4,   Event::Click,     &Form1::Command4_Click},
        EventRow{Ctl::Command5,   Event::Click,     &Form1::Command5_Click},
    };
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

// The tray icon goes with the window: a close request of any kind ends here.
void Form1::Form_Unload()
{
    tray_.remove();
}

void Form1::pbuttons_MouseDown(const platform::MouseArgs& a)
{
    skin::transportPress(pbuttonsFaces_, strip(), a.button, a.x, state_);
}

void Form1::pbuttons_MouseUp(const platform::MouseArgs& a)
{
    skin::transportRelease(pbuttonsFaces_, strip(), a.button, state_);
}

void Form1::pbuttons_Click()
{
    playback::transportClick(state_, mp9_, playbackPanel_);
}

void Form1::picpuse_MouseDown(const platform::MouseArgs& a)
{
    skin::pausePress(picpuseFaces_, strip(), a.button);
}

void Form1::picpuse_MouseUp(const platform::MouseArgs& a)
{
    if (skin::pauseRelease(picpuseFaces_, strip(), a.button))
        playback::pauseCommand(mp9_);
}

void Form1::picbalance_MouseDown(const platform::MouseArgs& a)
{
    levels::balancePress(picbalanceFaces_, strip(), a.button, a.x, state_);
}

void Form1::picbalance_Click()
{
    levels::balanceClick(state_, mp9_);
}

void Form1::Command1_Click()
{
    levels::muteClick(state_, mp9_);
}

void Form1::labplus_Click()
{
    levels::volumeUp(state_, volumePanel_, mp9_);
}

void Form1::labne_Click()
{
    levels::volumeDown(state_, volumePanel_, mp9_);
}

void Form1::ipos_MouseDown(const platform::MouseArgs& a)
{
    playback::knobPress(state_, playbackPanel_, a.x);
}

void Form1::ipos_MouseMove(const platform::MouseArgs& a)
{
    playback::knobMove(state_, mp9_, playbackPanel_, a.x);
}

void Form1::ipos_MouseUp(const platform::MouseArgs&)
{
    playback::knobRelease(state_, playbackPanel_);
}

void Form1::tm1_Timer()
{
    playback::scrollTitle(playbackPanel_);
}

void Form1::tm2_Timer()
{
    playback::elapsedReadout(mp9_, playbackPanel_);
}

void Form1::tm3_Timer()
{
    playback::knobFollow(state_, mp9_, playbackPanel_);
}

// "-": hides the window to the tray; playback and the timers go on.
void Form1::Command4_Click()
{
    hideToTray();
}

// "X": ends the program at once, without the Unload handler; the tray icon goes with it.
void Form1::Command5_Click()
{
    tray_.remove();
    platform::endProgram();
}

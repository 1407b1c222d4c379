#include "player/PlayerWindow.h"

#include "player/ScreenReaderNames.h"

#include "levels/Balance.h"
#include "playback/EngineNews.h"
#include "playback/FollowTicks.h"
#include "playback/TitleScroller.h"
#include "playback/TransportCommands.h"

#include <QTimer>

#include <array>

using layout::Ctl;
using platform::Event;
using W = PlayerWindow;

// The event table: every control event the player handles, each to one handler of the
// window. Events of other controls, and other events of these controls, do nothing.
std::span<const PlayerWindow::EventRow> PlayerWindow::eventTable()
{
    // clang-format off
    static constexpr std::array kRows = {
        //       control              event             handler
        EventRow{Ctl::window,         Event::Load,      &W::onLoad},
        EventRow{Ctl::window,         Event::Unload,    &W::onUnload},
        EventRow{Ctl::dragStrip,      Event::MouseMove, &W::onDragStripMove},
        EventRow{Ctl::transportBox,   Event::MouseDown, &W::onTransportPress},
        EventRow{Ctl::transportBox,   Event::MouseUp,   &W::onTransportRelease},
        EventRow{Ctl::transportBox,   Event::Click,     &W::onTransportClick},
        EventRow{Ctl::pauseBox,       Event::MouseDown, &W::onPausePress},
        EventRow{Ctl::pauseBox,       Event::MouseUp,   &W::onPauseRelease},
        EventRow{Ctl::balanceBox,     Event::MouseDown, &W::onBalancePress},
        EventRow{Ctl::balanceBox,     Event::Click,     &W::onBalanceClick},
        EventRow{Ctl::muteButton,     Event::Click,     &W::onMuteClick},
        EventRow{Ctl::volumeUp,       Event::Click,     &W::onVolumeUpClick},
        EventRow{Ctl::volumeDown,     Event::Click,     &W::onVolumeDownClick},
        EventRow{Ctl::knob,           Event::MouseDown, &W::onKnobPress},
        EventRow{Ctl::knob,           Event::MouseMove, &W::onKnobMove},
        EventRow{Ctl::knob,           Event::MouseUp,   &W::onKnobRelease},
        EventRow{Ctl::titleTimer,     Event::Timer,     &W::onTitleTick},
        EventRow{Ctl::elapsedTimer,   Event::Timer,     &W::onElapsedTick},
        EventRow{Ctl::knobTimer,      Event::Timer,     &W::onKnobTick},
        EventRow{Ctl::hideButton,     Event::Click,     &W::onHideClick},
        EventRow{Ctl::exitButton,     Event::Click,     &W::onExitClick},
    };
    // clang-format on
    return kRows;
}

// The tray icon goes with the window: a close request of any kind ends here.
void PlayerWindow::onUnload()
{
    tray_.remove();
}

// The window drag: a move with the left button alone held on the drag strip.
void PlayerWindow::onDragStripMove(const platform::MouseArgs& a)
{
    if (a.button == platform::kLeftButton)
        mover_.move();
}

void PlayerWindow::onTransportPress(const platform::MouseArgs& a)
{
    transportFaces_.press(a.button, a.x);
}

void PlayerWindow::onTransportRelease(const platform::MouseArgs& a)
{
    transportFaces_.release(a.button);
}

// The command of the transport button last pressed; nothing before the first press.
void PlayerWindow::onTransportClick()
{
    const std::optional<skin::TransportButton> pressed = transportFaces_.pressed();
    if (!pressed)
        return;
    switch (*pressed) {
    case skin::TransportButton::Open: playback::openCommand(loadedFile_, media_, playbackPanel_); break;
    case skin::TransportButton::Play: play(); break;
    case skin::TransportButton::Stop: stop(); break;
    }
}

void PlayerWindow::onPausePress(const platform::MouseArgs& a)
{
    transportFaces_.pressPause(a.button);
}

void PlayerWindow::onPauseRelease(const platform::MouseArgs& a)
{
    if (transportFaces_.releasePause(a.button))
        pause();
}

void PlayerWindow::onBalancePress(const platform::MouseArgs& a)
{
    balanceFaces_.press(a.button, a.x);
}

// The balance of the face last pressed; nothing before the first press.
void PlayerWindow::onBalanceClick()
{
    static constexpr std::array kBalanceOfFace = {levels::Balance::Right, levels::Balance::Centre,
                                                  levels::Balance::Left};  // by skin::BalanceFace
    if (const std::optional<skin::BalanceFace> face = balanceFaces_.chosen())
        levels::setBalance(media_, kBalanceOfFace[std::size_t(*face)]);
}

void PlayerWindow::onMuteClick()
{
    mute_.toggle();
}

void PlayerWindow::onVolumeUpClick()
{
    volumeLouder();
}

void PlayerWindow::onVolumeDownClick()
{
    volumeQuieter();
}

// The drag starts from where the knob follows the position now, not from its last pixel.
void PlayerWindow::onKnobPress(const platform::MouseArgs& a)
{
    if (!knobDrag_.isHeld())
        playback::knobTick(media_, playbackPanel_, followers_.knob);
    knobDrag_.press(media_, playbackPanel_, a.x);
}

void PlayerWindow::onKnobMove(const platform::MouseArgs& a)
{
    knobDrag_.move(media_, playbackPanel_, a.x);
    tellWatcher();
}

void PlayerWindow::onKnobRelease(const platform::MouseArgs&)
{
    knobDrag_.release(media_, playbackPanel_);
}

void PlayerWindow::onTitleTick()
{
    playback::scrollTitle(playbackPanel_);
}

// What the engine did on its own: a load done, a file ended, a sound problem come or gone.
void PlayerWindow::onMediaNews()
{
    lookAtQueue();
    playback::showEngineNews(loadedFile_, media_, playbackPanel_);
    knobDrag_.lookAtEngine(media_, playbackPanel_);
    playback::lookAtFollowers(media_, playbackPanel_, followers_);
    showTrackInTray();
    volumeSteps_.followOutside();
    tellWatcher();
    // The news just shown may be what the queue waits for (the file it gave refused): it
    // looks again once this handler is done.
    if (queue_.hasNext() || queue_.hasPrevious())
        QMetaObject::invokeMethod(this, &PlayerWindow::lookAtQueue, Qt::QueuedConnection);
}

// The queue looks first, at what the window last showed: a file loaded from elsewhere is
// seen loaded before its refusal could be taken for that of the queue's own. A refused
// file's message stays a moment; the queue is looked at again once it has been shown.
void PlayerWindow::lookAtQueue()
{
    playFromQueue(queue_.look(loadedFile_, media_));
    if (queue_.waitsOnRefusal() && !queueLookDue_) {
        queueLookDue_ = true;
        QTimer::singleShot(playback::kRefusedShownMs, Qt::PreciseTimer, this, [this] {
            queueLookDue_ = false;
            lookAtQueue();
        });
    }
}

void PlayerWindow::tellWatcher()
{
    showPlayState(controls_, media_.playStatus());
    volumeValue_.update(volumeSteps_.step());
    if (stateWatch_)
        stateWatch_();
}

void PlayerWindow::onElapsedTick()
{
    playback::elapsedTick(media_, playbackPanel_, followers_.readout);
}

void PlayerWindow::onKnobTick()
{
    playback::knobTick(media_, playbackPanel_, followers_.knob);
    knobValue_.update(media_.position());
}

// "-": hides the window to the tray; playback goes on.
void PlayerWindow::onHideClick()
{
    hideToTray();
}

// "X": ends the program at once, without the Unload handler; the tray icon goes with it.
void PlayerWindow::onExitClick()
{
    tray_.remove();
    platform::endProgram();
}

#include "player/PlayerWindow.h"

#include "playback/SeekStep.h"
#include "playback/TransportCommands.h"

#include <array>

using platform::KeyRepeat;
using W = PlayerWindow;

// The keys of the window, each to a command that the window's buttons or the desktop run
// too. They act while the window is active, whichever control has the focus, except
// where that control uses the key itself (Space on a command button clicks it; the
// elapsed readout's field keeps its typing and cursor keys). The media Play key toggles,
// as the Play/Pause key does: most keyboards have only that one, and it sends Play.
std::span<const PlayerWindow::KeyRow> PlayerWindow::keyTable()
{
    // clang-format off
    static constexpr std::array kRows = {
        //     keys                                 held down           command
        KeyRow{Qt::CTRL | Qt::Key_O,                KeyRepeat::Once,    &W::onOpenKey},
        KeyRow{Qt::Key_Space,                       KeyRepeat::Once,    &W::onPlayPauseKey},
        KeyRow{Qt::Key_MediaTogglePlayPause,        KeyRepeat::Once,    &W::onPlayPauseKey},
        KeyRow{Qt::Key_MediaPlay,                   KeyRepeat::Once,    &W::onPlayPauseKey},
        KeyRow{Qt::Key_MediaPause,                  KeyRepeat::Once,    &W::pause},
        KeyRow{Qt::Key_MediaStop,                   KeyRepeat::Once,    &W::stop},
        KeyRow{Qt::Key_MediaNext,                   KeyRepeat::Once,    &W::next},
        KeyRow{Qt::Key_MediaPrevious,               KeyRepeat::Once,    &W::previous},
        KeyRow{Qt::Key_Left,                        KeyRepeat::Repeats, &W::onSeekBackKey},
        KeyRow{Qt::Key_Right,                       KeyRepeat::Repeats, &W::onSeekForwardKey},
        KeyRow{Qt::Key_Up,                          KeyRepeat::Repeats, &W::volumeLouder},
        KeyRow{Qt::Key_Down,                        KeyRepeat::Repeats, &W::volumeQuieter},
        KeyRow{Qt::Key_M,                           KeyRepeat::Once,    &W::onMuteClick},
        KeyRow{Qt::Key_Escape,                      KeyRepeat::Once,    &W::onHideClick},
    };
    // clang-format on
    return kRows;
}

void PlayerWindow::bindKeys()
{
    for (const KeyRow& row : keyTable())
        platform::bindKey(*this, row.keys, row.repeat, [this, command = row.command] { (this->*command)(); });
}

// Ctrl+O: the "Open File" dialog, as the Open button shows it.
void PlayerWindow::onOpenKey()
{
    playback::openCommand(loadedFile_, media_, playbackPanel_);
}

void PlayerWindow::onPlayPauseKey()
{
    playback::playPauseCommand(loadedFile_, media_, playbackPanel_);
}

void PlayerWindow::onSeekBackKey()
{
    seekTo(playback::steppedPosition(media_.position(), media_.duration(), -playback::kSeekStep));
}

void PlayerWindow::onSeekForwardKey()
{
    seekTo(playback::steppedPosition(media_.position(), media_.duration(), playback::kSeekStep));
}

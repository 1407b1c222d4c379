#pragma once

#include "player/PlayerState.h"
#include "playback/MediaControl.h"
#include "playback/PlaybackView.h"

#include <QString>

namespace playback {

// Click on `pbuttons`: the command of pressedButton, 1 Open, 2 Play, 3 Stop; nothing for
// 0 (no left press inside a button yet).
void transportClick(PlayerState& state, MediaControl& mp9, PlaybackView& view);

// Open: openf, then the title and the duration texts. A cancelled dialog changes nothing.
// A file the engine cannot play is no loaded file: fileName is emptied (so Play does
// nothing), the title says why in plain words, and the texts read "0:00 min." and "0".
void openCommand(PlayerState& state, MediaControl& mp9, PlaybackView& view);

// Play: with a file loaded, engine play, the readout timer `tm2` at 1 ms, the knob at
// its start and the follow timer `tm3` on. Nothing while fileName is empty.
void playCommand(PlayerState& state, MediaControl& mp9, PlaybackView& view);

// Stop: engine stop, position 0, the knob at its start. The timers go on.
void stopCommand(PlayerState& state, MediaControl& mp9, PlaybackView& view);

// Pause (after the release on `picpuse`): engine pause while the position is above 0.
// Play resumes.
void pauseCommand(MediaControl& mp9);

// The title shown for a file the engine cannot play: "Cannot play song.mp3: not an MP3
// file". `reason` is the engine's error text.
QString cannotPlayMessage(const QString& path, const QString& reason);

}  // namespace playback

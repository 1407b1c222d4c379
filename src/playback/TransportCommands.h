#pragma once

#include "media/MediaControl.h"
#include "playback/LoadedFile.h"
#include "playback/PlaybackView.h"

#include <QString>

namespace playback {

// Open: choose and load a file, then the title (the path, at once) and the duration texts
// ("0:00 min." and "0" until the engine has opened the file; then the file's, shown by
// showEngineNews, at once where the engine already has it). A cancelled dialog changes
// nothing. A file the engine cannot play is no loaded file: the path is emptied (so Play
// does nothing), the title says why in plain words, and the texts read "0:00 min." and
// "0". Play right after Open plays once the engine has the file.
void openCommand(LoadedFile& file, media::MediaControl& media, PlaybackView& view);

// Open with the file already chosen (from the command line, a drop, the desktop): the
// same load, title and duration texts as Open.
void openPathCommand(LoadedFile& file, media::MediaControl& media, PlaybackView& view, const QString& path);

// Play: with a file loaded, engine play, the elapsed readout's timer at 1 ms, the knob at
// its start and following playback. Nothing while no file is loaded.
//
// Every command that moves the position (Open, Play, Stop, Pause) wakes the readout's and
// the knob's timers, whose ticks otherwise wait for the next change they expect.
void playCommand(const LoadedFile& file, media::MediaControl& media, PlaybackView& view);

// Stop: engine stop, position 0, the knob at its start. The timers go on.
void stopCommand(media::MediaControl& media, PlaybackView& view);

// Pause (after the release on the pause box): engine pause while the position is above
// 0. Play resumes.
void pauseCommand(media::MediaControl& media, PlaybackView& view);

// Play/Pause in one: Pause while the file plays, else Play (stopped, paused, or not yet
// started).
void playPauseCommand(const LoadedFile& file, media::MediaControl& media, PlaybackView& view);

// The title shown for a file the engine cannot play: "Cannot play song.mp3: not an MP3
// file". `reason` is the engine's error text.
QString cannotPlayMessage(const QString& path, const QString& reason);

}  // namespace playback

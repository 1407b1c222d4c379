#pragma once

#include "media/MediaControl.h"
#include "playback/LoadedFile.h"
#include "playback/PlaybackView.h"

#include <QString>

namespace playback {

// Shows what the engine has learnt since the last look, on its news (the reads never
// block):
// - a load that has finished: the duration texts of the file, or, for a file the engine
//   cannot play, why in the title (the path is emptied, so Play does nothing, and the
//   texts read "0:00 min." and "0");
// - a sound problem while a file is loaded (no sound, the file ended early, its bytes do
//   not come): the title says it in place of the path for as long as it holds, and shows
//   the path again once sound flows.
void showEngineNews(LoadedFile& file, const media::MediaControl& media, PlaybackView& view);

// The title for a sound problem of the file at path, its words in a frame of their kind:
// "Playing without sound: no sound server", "song.mp3: the file ends early (damaged or
// cut short)"; empty for none.
QString soundProblemMessage(const QString& path, const media::SoundProblem& problem);

}  // namespace playback

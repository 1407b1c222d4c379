#pragma once

#include "media/MediaControl.h"
#include "playback/PlaybackView.h"

#include <QString>

namespace playback {

// The file the player has loaded: its full path, empty while there is none; whether the
// engine is still opening it (its duration texts wait for that); and the sound problem
// the title shows in place of the path, if any.
struct LoadedFile {
    QString path;
    bool opening = false;
    media::SoundProblem problemShown;

    bool isLoaded() const { return !path.isEmpty(); }
};

// Chooses a file in the open-file dialog and loads it: in this order, the file's path
// <- the chosen path, the engine loads the same path, unchanged, and the engine stops.
// A cancelled dialog changes nothing at all: false.
bool chooseAndLoadFile(LoadedFile& file, media::MediaControl& media, PlaybackView& view);

// Loads `path` as if it had been chosen in the dialog: the same steps in the same order.
void loadFile(LoadedFile& file, media::MediaControl& media, const QString& path);

}  // namespace playback

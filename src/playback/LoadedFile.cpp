/*
 * Records a file as opening and hands it to the engine.
 */
#include "playback/LoadedFile.h"

namespace playback {

bool chooseAndLoadFile(LoadedFile& file, media::MediaControl& media, PlaybackView& view)
{
    const std::optional<QString> path = view.chooseFile();
    if (!path)
        return false;
    loadFile(file, media, *path);
    return true;
}

void loadFile(LoadedFile& file, media::MediaControl& media, const QString& path)
{
    file.path = path;
    file.opening = true;
    // Reset so that the same problem in the new file counts as a change in showProblem and reaches
    // the title.
    file.problemShown = {};
    media.load(file.path);
    media.stop();
}

}  // namespace playback

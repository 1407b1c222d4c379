/*
 * Turns the engine's state into title and duration texts. While a load is pending, showEngineNews
 * returns early until the engine leaves Opening, then finishLoad settles it once; after that, each
 * look at a loaded file compares the sound problem with the one last shown.
 */
#include "playback/EngineNews.h"

#include "playback/DurationText.h"
#include "playback/TransportCommands.h"

#include <QFileInfo>

namespace playback {
namespace {

using media::SoundProblem;

void finishLoad(LoadedFile& file, const media::MediaControl& media, PlaybackView& view)
{
    file.opening = false;
    const double duration = media.duration();
    if (media.loadState() == media::LoadState::Loaded && duration > 0) {
        view.showDuration(durationTexts(duration));
        return;
    }
    view.setTitle(cannotPlayMessage(file.path, media.errorText()));
    // Emptied only after the message has used it; isLoaded() is then false, so showProblem does
    // not overwrite the message in the same look.
    file.path.clear();
    view.showDuration(durationTexts(0));
}

void showProblem(LoadedFile& file, const media::MediaControl& media, PlaybackView& view)
{
    SoundProblem problem = media.soundProblem();
    // An unchanged problem leaves the title alone, so repeated news does not rewrite it.
    if (problem == file.problemShown)
        return;
    view.setTitle(problem.kind == SoundProblem::Kind::None ? file.path : soundProblemMessage(file.path, problem));
    file.problemShown = std::move(problem);
}

}  // namespace

void showEngineNews(LoadedFile& file, const media::MediaControl& media, PlaybackView& view)
{
    if (file.opening) {
        if (media.loadState() == media::LoadState::Opening)
            return;
        finishLoad(file, media, view);
    }
    if (file.isLoaded())
        showProblem(file, media, view);
}

QString soundProblemMessage(const QString& path, const media::SoundProblem& problem)
{
    switch (problem.kind) {
    case SoundProblem::Kind::None: return {};
    case SoundProblem::Kind::Silent: return QStringLiteral("Playing without sound: %1").arg(problem.words);
    case SoundProblem::Kind::FileFails: return QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), problem.words);
    }
    return {};
}

}  // namespace playback

/*
 * Polls the engine and turns its state into the title and the duration texts. While a file is
 * opening nothing changes until the load state moves on; finishLoad() then shows either the
 * duration or the reason for the failure. LoadedFile carries the state from one tick to the next,
 * so each outcome is reported once.
 */
#include "playback/EngineNews.h"

#include "playback/DurationText.h"
#include "playback/TransportCommands.h"

#include <QFileInfo>

#include <array>

namespace playback {
namespace {

using media::SoundProblem;

struct ProblemText {
    SoundProblem problem;
    const char* text;  // %1: the file's name
};

// None has no row, so soundProblemMessage() falls through to its empty result for it.
constexpr std::array kProblemTexts = {
    ProblemText{SoundProblem::NoServer, "Playing without sound: no sound server"},
    ProblemText{SoundProblem::ServerLost, "Playing without sound: the sound server went away"},
    ProblemText{SoundProblem::NoLibrary, "Playing without sound: the sound library (libpulse) could not be loaded"},
    ProblemText{SoundProblem::FileEndsEarly, "%1: the file ends early (damaged or cut short)"},
    ProblemText{SoundProblem::FileStalled, "%1: the file does not answer (its disk or network share has stopped)"},
};

void finishLoad(LoadedFile& file, const media::MediaControl& media, PlaybackView& view)
{
    file.opening = false;
    const double duration = media.duration();
    // A file reported as loaded but with a duration of 0 or NaN is treated as one that cannot be
    // played.
    if (media.loadState() == media::LoadState::Loaded && duration > 0) {
        view.showDuration(durationTexts(duration));
        return;
    }
    // The message needs the path, so it is built before the path is cleared.
    view.setTitle(cannotPlayMessage(file.path, media.errorText()));
    file.path.clear();
    view.showDuration(durationTexts(0));
}

void showProblem(LoadedFile& file, const media::MediaControl& media, PlaybackView& view)
{
    const SoundProblem problem = media.soundProblem();
    // Only a change of problem writes the title, so ticks that find the same one leave it alone.
    if (problem == file.problemShown)
        return;
    file.problemShown = problem;
    view.setTitle(problem == SoundProblem::None ? file.path : soundProblemMessage(file.path, problem));
}

}  // namespace

void showEngineNews(LoadedFile& file, const media::MediaControl& media, PlaybackView& view)
{
    if (file.opening) {
        if (media.loadState() == media::LoadState::Opening)
            return;
        finishLoad(file, media, view);
    }
    // Tested after finishLoad(), which may have cleared the path; a file that has just loaded
    // shows its sound problem on the same tick.
    if (file.isLoaded())
        showProblem(file, media, view);
}

QString soundProblemMessage(const QString& path, media::SoundProblem problem)
{
    for (const ProblemText& row : kProblemTexts)
        if (row.problem == problem) {
            const QString text = QString::fromUtf8(row.text);
            // QString::arg() prints a warning when the text has no place marker, hence the test.
            // For "/music/a.mp3" the marker becomes "a.mp3".
            return text.contains(QLatin1String("%1")) ? text.arg(QFileInfo(path).fileName()) : text;
        }
    return {};
}

}  // namespace playback

#include "playback/TransportCommands.h"

#include "playback/DurationText.h"
#include "playback/EngineNews.h"
#include "playback/KnobTrack.h"

#include <QFileInfo>

namespace playback {
namespace {

constexpr int kElapsedInterval = 1;  // ms; the timer ticks at the platform's floor

// What Open shows once a file is loaded: its path and durations, or why it cannot play.
void showLoadedFile(LoadedFile& file, media::MediaControl& media, PlaybackView& view)
{
    view.setTitle(file.path);
    view.showDuration(durationTexts(0));
    view.wakeFollowers();  // the load stopped the engine
    // A control that has the file already shows the result at once; else a tick does.
    showEngineNews(file, media, view);
}

}  // namespace

void openCommand(LoadedFile& file, media::MediaControl& media, PlaybackView& view)
{
    if (chooseAndLoadFile(file, media, view))
        showLoadedFile(file, media, view);
}

void openPathCommand(LoadedFile& file, media::MediaControl& media, PlaybackView& view, const QString& path)
{
    loadFile(file, media, path);
    showLoadedFile(file, media, view);
}

void playCommand(const LoadedFile& file, media::MediaControl& media, PlaybackView& view)
{
    if (!file.isLoaded())
        return;
    media.play();
    view.setElapsedInterval(kElapsedInterval);
    view.setKnobLeft(kKnobStart);
    view.setKnobFollowing(true);
    view.wakeFollowers();
}

void stopCommand(media::MediaControl& media, PlaybackView& view)
{
    media.stop();
    media.seek(0.0);
    view.setKnobLeft(kKnobStart);
    view.wakeFollowers();
}

void pauseCommand(media::MediaControl& media, PlaybackView& view)
{
    if (media.position() > 0) {
        media.pause();
        view.wakeFollowers();  // the position the engine holds may lie a little behind the one shown
    }
}

void playPauseCommand(const LoadedFile& file, media::MediaControl& media, PlaybackView& view)
{
    if (media.playing())
        pauseCommand(media, view);
    else
        playCommand(file, media, view);
}

QString cannotPlayMessage(const QString& path, const QString& reason)
{
    const QString name = QFileInfo(path).fileName();
    const QString why = reason.isEmpty() ? QStringLiteral("it holds no sound") : reason;
    return QStringLiteral("Cannot play %1: %2").arg(name.isEmpty() ? path : name, why);
}

}  // namespace playback

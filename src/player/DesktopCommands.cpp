#include "player/PlayerWindow.h"

#include "playback/TransportCommands.h"

// The window's commands: what its buttons and the tray run, and what the desktop asks for
// through desktop::PlayerControl, so both show the same.

void PlayerWindow::openFile(const QString& path)
{
    playback::openPathCommand(loadedFile_, media_, playbackPanel_, path);
}

void PlayerWindow::play()
{
    playback::playCommand(loadedFile_, media_, playbackPanel_);
}

void PlayerWindow::pause()
{
    playback::pauseCommand(media_, playbackPanel_);
}

void PlayerWindow::stop()
{
    playback::stopCommand(media_, playbackPanel_);
}

// As a knob drag does: the engine seeks, and the knob follows the position heard.
void PlayerWindow::seekTo(double seconds)
{
    if (!loadedFile_.isLoaded())
        return;
    media_.seek(seconds);
    playbackPanel_.wakeFollowers();
    tellWatcher();
}

void PlayerWindow::volumeLouder()
{
    volumeSteps_.louder();
    tellWatcher();
}

void PlayerWindow::volumeQuieter()
{
    volumeSteps_.quieter();
    tellWatcher();
}

// A step asked for by a screen reader, reached one "+" or "-" at a time, as the buttons do.
void PlayerWindow::volumeToStep(int step)
{
    for (const levels::VolumeStep& guard [[maybe_unused]] : levels::kVolumeSteps) {
        if (volumeSteps_.step() > step)
            volumeLouder();
        else if (volumeSteps_.step() < step)
            volumeQuieter();
    }
}

// Brought back to the front, shown where it was.
void PlayerWindow::showWindow()
{
    minimizer_.showInFront();
}

// Unload deletes the tray icon, and a tray click that asks for this comes from inside the
// icon's own mouse event: the window closes once that event has returned.
void PlayerWindow::quit()
{
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void PlayerWindow::playFiles(const QStringList& files)
{
    playFromQueue(queue_.replace(files));
}

void PlayerWindow::next()
{
    playFromQueue(queue_.next());
}

void PlayerWindow::previous()
{
    playFromQueue(queue_.previous());
}

// Each file of the queue is loaded and played as a file dropped on its own.
void PlayerWindow::playFromQueue(const std::optional<QString>& file)
{
    if (!file)
        return;
    openFile(*file);
    play();
}

void PlayerWindow::onFileDrop(const QStringList& paths)
{
    playFiles(desktop::filesToPlay(paths));
}

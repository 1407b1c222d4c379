#include "player/PlayerWindow.h"

#include "tray/TrackTip.h"

#include <QEvent>
#include <QWindow>

// A left click on the tray icon brings the window back to the front, shown where it was;
// a right click unloads it, which ends the program.
void PlayerWindow::onTrayClick(tray::TrayClick click)
{
    switch (click) {
    case tray::TrayClick::Left: showWindow(); break;
    case tray::TrayClick::Right: quit(); break;
    }
}

// Hides the window to the tray icon. Where the desktop has no tray host a hidden window
// could never come back, so the window is minimized to a taskbar entry instead, and the
// entry goes away again when the window is restored.
void PlayerWindow::hideToTray()
{
    if (tray_.isAdded() && tray::TrayIcon::hostAvailable()) {
        // Kept as its own position, so that the window comes back where it is: a window
        // mapped again without one is placed anew by the window manager, which centres it
        // in whatever room the panels leave by then.
        if (QWindow* native = windowHandle())
            native->setPosition(native->position());
        hide();
        connect(&tray_, &tray::TrayIcon::hostLost, this, &PlayerWindow::onTrayHostLost, Qt::UniqueConnection);
        return;
    }
    minimizeToTaskbar();
}

// The tray host went away: a window hidden to it could not come back until another tray
// appears, so it goes to the taskbar as it would have without a tray.
void PlayerWindow::onTrayHostLost()
{
    if (isHidden())
        minimizeToTaskbar();
}

void PlayerWindow::minimizeToTaskbar()
{
    onTaskbar_ = setTaskbarEntry(true);
    minimizer_.minimize();
}

void PlayerWindow::changeEvent(QEvent* event)
{
    platform::Form::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        holdWhileUnseen(isMinimized() || !isVisible());
    if (event->type() == QEvent::WindowStateChange && onTaskbar_ && !isMinimized()) {
        setTaskbarEntry(false);
        onTaskbar_ = false;
    }
}

// The icon's tip names the loaded track: by its tags once the engine has read them, by the
// file's name until then and without them (the icon changes nothing for the tip it has).
void PlayerWindow::showTrackInTray()
{
    const std::optional<media::Tags> tags = media_.tagsOf(loadedFile_.path);
    tray_.setTip(tray::trackTip(tags ? tags->title : QString(), tags ? tags->artist : QString(), loadedFile_.path));
}

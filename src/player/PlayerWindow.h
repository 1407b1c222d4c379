#pragma once

#include "player/Controls.h"
#include "player/Layout.h"
#include "player/PlaybackPanel.h"
#include "player/VolumePanel.h"

#include "controls/Announcements.h"
#include "controls/Form.h"
#include "controls/PictureBox.h"
#include "desktop/HandedFiles.h"
#include "desktop/PlayerControl.h"
#include "input/KeyCommand.h"
#include "levels/Mute.h"
#include "levels/VolumeSteps.h"
#include "playback/FollowTicks.h"
#include "playback/KnobDrag.h"
#include "playback/LoadedFile.h"
#include "playback/Queue.h"
#include "skin/BalanceFaces.h"
#include "skin/FaceBox.h"
#include "skin/TransportFaces.h"
#include "tray/TrayIcon.h"
#include "windowing/FileDrop.h"
#include "windowing/WindowMinimizer.h"
#include "windowing/WindowMover.h"

#include <QElapsedTimer>

#include <optional>
#include <span>

namespace media {
class MediaControl;
}

// The player window. It owns every control of the layout, the state of each behaviour
// (the loaded file, the knob's grip, the volume step, mute, the pressed faces) and one
// short handler per row of the event table; each handler calls the action of its
// subsystem. Showing it the first time raises Load, which runs the startup sequence
// before anything is mapped.
class PlayerWindow : public platform::Form, public desktop::PlayerControl {
public:
    explicit PlayerWindow(media::MediaControl& media);

    // The window's own commands, which its handlers run and the desktop asks for
    // (DesktopCommands.cpp).
    void openFile(const QString& path) override;
    void playFiles(const QStringList& files) override;
    void next() override;
    void previous() override;
    bool hasNext() const override { return queue_.hasNext(); }
    bool hasPrevious() const override { return queue_.hasPrevious(); }
    void play() override;
    void pause() override;
    void stop() override;
    void seekTo(double seconds) override;
    void volumeLouder() override;
    void volumeQuieter() override;
    void volumeToStep(int step);  // 1 full .. 7 silent
    int volumeStep() const override { return volumeSteps_.step(); }
    QString loadedFile() const override { return loadedFile_.path; }
    void showWindow() override;
    void quit() override;
    void watchState(std::function<void()> look) override { stateWatch_ = std::move(look); }

    // A control of the layout as its own kind (a Label, a Timer...).
    template <class T> T& control(layout::Ctl id) { return controls_.as<T>(id); }

    // One row of the event table: a control's event and the handler it runs.
    struct EventRow {
        using MouseHandler = void (PlayerWindow::*)(const platform::MouseArgs&);
        using Handler = void (PlayerWindow::*)();

        // A row pairs a mouse event with a handler of (button, shift, x, y), any other event
        // with a handler of no arguments; a row that does not fails to compile.
        consteval EventRow(layout::Ctl c, platform::Event e, MouseHandler h) : control(c), event(e), onMouse(h)
        {
            if (!platform::ControlEvents::isMouse(e))
                throw "a handler of (button, shift, x, y) needs a mouse event";
        }
        consteval EventRow(layout::Ctl c, platform::Event e, Handler h) : control(c), event(e), onEvent(h)
        {
            if (platform::ControlEvents::isMouse(e))
                throw "a mouse event needs a handler of (button, shift, x, y)";
        }

        layout::Ctl control;
        platform::Event event;
        MouseHandler onMouse = nullptr;
        Handler onEvent = nullptr;
    };

    static std::span<const EventRow> eventTable();

    // One row of the key table: keys pressed while the window is active, and the window's
    // command they run (KeyTable.cpp).
    struct KeyRow {
        QKeyCombination keys;
        platform::KeyRepeat repeat;
        void (PlayerWindow::*command)();
    };

    static std::span<const KeyRow> keyTable();

private:
    platform::PictureBox& box(layout::Ctl id) { return control<platform::PictureBox>(id); }
    const QImage& spriteStrip() { return box(layout::Ctl::spriteStrip).image(); }

    void wireEvents();
    void bindKeys();

    // The startup sequence's own steps (StartupSequence.cpp).
    void shapeToArtwork();
    void followRatio(qreal ratio);  // ScreenRatio.cpp
    void askForTrayIcon();
    void setEngineEnding();

    // Handlers, one per row of the event table (EventTable.cpp).
    void onLoad();
    void onUnload();
    void onDragStripMove(const platform::MouseArgs& a);
    void onTransportPress(const platform::MouseArgs& a);
    void onTransportRelease(const platform::MouseArgs& a);
    void onTransportClick();
    void onPausePress(const platform::MouseArgs& a);
    void onPauseRelease(const platform::MouseArgs& a);
    void onBalancePress(const platform::MouseArgs& a);
    void onBalanceClick();
    void onMuteClick();
    void onVolumeUpClick();
    void onVolumeDownClick();
    void onKnobPress(const platform::MouseArgs& a);
    void onKnobMove(const platform::MouseArgs& a);
    void onKnobRelease(const platform::MouseArgs& a);
    void onTitleTick();
    void onMediaNews();
    void tellWatcher();  // what the window itself changed, for the watcher of its state
    void onElapsedTick();
    void onKnobTick();
    void onHideClick();
    void onExitClick();

    // Commands of the keys alone (KeyTable.cpp).
    void onOpenKey();
    void onPlayPauseKey();
    void onSeekBackKey();
    void onSeekForwardKey();

    // The tray icon's clicks, and hiding the window to it (TrayHandler.cpp).
    void onTrayClick(tray::TrayClick click);
    void hideToTray();
    void onTrayHostLost();
    void showTrackInTray();
    void minimizeToTaskbar();
    void changeEvent(QEvent* event) override;

    // The title and the followers held while the window cannot be seen (PlayerWindow.cpp).
    void holdWhileUnseen(bool unseen);
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    // Files dropped on the window (MP3 files, folders, playlists): played one after another
    // as from the command line. A drag that gives no MP3 is refused and changes nothing.
    void onFileDrop(const QStringList& paths);
    void playFromQueue(const std::optional<QString>& file);
    void lookAtQueue();

    media::MediaControl& media_;
    Controls controls_;
    platform::WindowMover mover_;
    PlaybackPanel playbackPanel_;
    VolumePanel volumePanel_;
    skin::FaceBoxOf<platform::PictureBox> transportBox_{box(layout::Ctl::transportBox)};
    skin::FaceBoxOf<platform::PictureBox> pauseBox_{box(layout::Ctl::pauseBox)};
    skin::FaceBoxOf<platform::PictureBox> balanceBox_{box(layout::Ctl::balanceBox)};
    skin::TransportFaces transportFaces_{transportBox_, pauseBox_, spriteStrip()};
    skin::BalanceFaces balanceFaces_{balanceBox_, spriteStrip()};
    playback::LoadedFile loadedFile_;
    playback::Queue queue_;  // the files handed over together
    playback::KnobDrag knobDrag_;
    playback::Followers followers_;  // when the readout and the knob look at the engine next
    levels::VolumeSteps volumeSteps_;
    levels::Mute mute_;
    tray::TrayIcon tray_;
    bool onTaskbar_ = false;            // minimized to a taskbar entry for want of a tray
    bool titleScrollsItself_ = false;   // on the X server, rather than by its timer
    QElapsedTimer titleHeld_;           // valid while the title's timer is held
    bool queueLookDue_ = false;         // a look at the queue once a refused file's message was shown
    std::function<void()> stateWatch_;  // run on the engine's news and the window's own changes
    platform::WindowMinimizer minimizer_{*this};
    platform::FileDrop fileDrop_{*this, desktop::handsOverMp3, [this](const QStringList& paths) { onFileDrop(paths); }};
    platform::WholeValueAnnouncer knobValue_{*controls_.widget(layout::Ctl::knob)};  // to screen readers
    platform::WholeValueAnnouncer volumeValue_{*controls_.widget(layout::Ctl::volumePicture)};
};

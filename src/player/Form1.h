#pragma once

#include "player/Controls.h"
#include "player/Layout.h"
#include "player/PlaybackPanel.h"
#include "player/PlayerState.h"
#include "player/VolumePanel.h"

#include "platform/CommandButton.h"
#include "platform/Form.h"
#include "platform/Image.h"
#include "platform/ImageList.h"
#include "platform/Label.h"
#include "platform/Line.h"
#include "platform/PictureBox.h"
#include "platform/TextBox.h"
#include "platform/Timer.h"
#include "platform/WindowMover.h"
#include "skin/FaceBox.h"
#include "tray/TrayIcon.h"

#include <span>
#include <string_view>

namespace playback {
class MediaControl;
}

// The player window. It owns every control of the layout, the player's state and one
// short handler per row of the event table; each handler calls the action of its
// subsystem. Showing it the first time raises Load, which runs the startup sequence
// before anything is mapped.
class Form1 : public platform::Form {
public:
    explicit Form1(playback::MediaControl& mp9);

    PlayerState& state() { return state_; }
    playback::MediaControl& mp9() { return mp9_; }
    platform::Control& control(layout::Ctl id) { return controls_.control(id); }
    QWidget* widget(layout::Ctl id) { return controls_.widget(id); }

    platform::PictureBox& pbuttons() { return box(layout::Ctl::pbuttons); }
    platform::PictureBox& picpuse() { return box(layout::Ctl::picpuse); }
    platform::PictureBox& picbalance() { return box(layout::Ctl::picbalance); }
    platform::PictureBox& pallbuttons() { return box(layout::Ctl::pallbuttons); }
    platform::PictureBox& ipos() { return box(layout::Ctl::ipos); }
    platform::PictureBox& pic1() { return box(layout::Ctl::pic1); }
    platform::PictureBox& Picture1() { return box(layout::Ctl::Picture1); }
    platform::PictureBox& Picture2() { return box(layout::Ctl::Picture2); }

    platform::Label& lb() { return label(layout::Ctl::lb); }
    platform::Label& lbtime() { return label(layout::Ctl::lbtime); }
    platform::Label& lbdur() { return label(layout::Ctl::lbdur); }
    platform::Label& Label1() { return label(layout::Ctl::Label1); }
    platform::Label& Label2() { return label(layout::Ctl::Label2); }
    platform::Label& Label3() { return label(layout::Ctl::Label3); }
    platform::Label& Label4() { return label(layout::Ctl::Label4); }
    platform::Label& Label5() { return label(layout::Ctl::Label5); }
    platform::Label& Label6() { return label(layout::Ctl::Label6); }
    platform::Label& labplus() { return label(layout::Ctl::labplus); }
    platform::Label& labne() { return label(layout::Ctl::labne); }

    platform::CommandButton& Command1() { return button(layout::Ctl::Command1); }
    platform::CommandButton& Command4() { return button(layout::Ctl::Command4); }
    platform::CommandButton& Command5() { return button(layout::Ctl::Command5); }
    platform::TextBox& txcu() { return controls_.as<platform::TextBox>(layout::Ctl::txcu); }

    platform::Image& Image1() { return imageControl(layout::Ctl::Image1); }
    platform::Image& imgicon() { return imageControl(layout::Ctl::imgicon); }
    platform::Image& im() { return imageControl(layout::Ctl::im); }
    platform::ImageList& img() { return controls_.as<platform::ImageList>(layout::Ctl::img); }

    platform::Timer& tm1() { return timer(layout::Ctl::tm1); }
    platform::Timer& tm2() { return timer(layout::Ctl::tm2); }
    platform::Timer& tm3() { return timer(layout::Ctl::tm3); }

    // One step of the startup sequence.
    struct StartupStep {
        std::string_view name;
        void (Form1::*run)();
    };

    // One row of the event table: a control's event and the handler it runs.
    struct EventRow {
        static void rowNeedsAMouseHandler();              // never defined: only named in
        static void rowNeedsAHandlerWithoutArguments();  // rows that must not compile

        using MouseHandler = void (Form1::*)(const platform::MouseArgs&);
        using Handler = void (Form1::*)();

        // A row pairs a mouse event with a handler of (button, shift, x, y), any other event
        // with a handler of no arguments; a row that does not fails to compile.
        consteval EventRow(layout::Ctl c, platform::Event e, MouseHandler h) : control(c), event(e), onMouse(h)
        {
            if (!platform::ControlEvents::isMouse(e))
                rowNeedsAHandlerWithoutArguments();
        }
        consteval EventRow(layout::Ctl c, platform::Event e, Handler h) : control(c), event(e), onEvent(h)
        {
            if (platform::ControlEvents::isMouse(e))
                rowNeedsAMouseHandler();
        }

        layout::Ctl control;
        platform::Event event;
        MouseHandler onMouse = nullptr;
        Handler onEvent = nullptr;
    };

    static std::span<const StartupStep> startupSequence();
    static std::span<const EventRow> eventTable();

private:
    platform::PictureBox& box(layout::Ctl id) { return controls_.as<platform::PictureBox>(id); }
    platform::Label& label(layout::Ctl id) { return controls_.as<platform::Label>(id); }
    platform::CommandButton& button(layout::Ctl id) { return controls_.as<platform::CommandButton>(id); }
    platform::Image& imageControl(layout::Ctl id) { return controls_.as<platform::Image>(id); }
    platform::Timer& timer(layout::Ctl id) { return controls_.as<platform::Timer>(id); }

    void wireEvents();

    // Startup steps (StartupSequence.cpp), in the order of the sequence.
    void outline();
    void volumeStartup();
    void trayIconStartup();
    void transportFaces();
    void balanceFaces();
    void engineSettings();

    // Handlers, one per row of the event table (EventTable.cpp).
    void Form_Load();
    void Form_Unload();
    void Label6_MouseMove(const platform::MouseArgs& a);
    void pbuttons_MouseDown(const platform::MouseArgs& a);
    void pbuttons_MouseUp(const platform::MouseArgs& a);
    void pbuttons_Click();
    void picpuse_MouseDown(const platform::MouseArgs& a);
    void picpuse_MouseUp(const platform::MouseArgs& a);
    void picbalance_MouseDown(const platform::MouseArgs& a);
    void picbalance_Click();
    void Command1_Click();
    void labplus_Click();
    void labne_Click();
    void ipos_MouseDown(const platform::MouseArgs& a);
    void ipos_MouseMove(const platform::MouseArgs& a);
    void ipos_MouseUp(const platform::MouseArgs& a);
    void tm1_Timer();
    void tm2_Timer();
    void tm3_Timer();
    void Command4_Click();
    void Command5_Click();

    // The tray icon's clicks, as the mouse messages of tray/TrayIcon.h, and hiding the
    // window to it (TrayHandler.cpp).
    void trayMessage(int message);
    void hideToTray();
    void changeEvent(QEvent* event) override;
    const QImage& strip() { return pallbuttons().image(); }

    playback::MediaControl& mp9_;
    PlayerState state_;
    Controls controls_;
    platform::WindowMover mover_;
    PlaybackPanel playbackPanel_;
    VolumePanel volumePanel_;
    skin::FaceBoxOf<platform::PictureBox> pbuttonsFaces_{pbuttons()};
    skin::FaceBoxOf<platform::PictureBox> picpuseFaces_{picpuse()};
    skin::FaceBoxOf<platform::PictureBox> picbalanceFaces_{picbalance()};
    tray::TrayIcon tray_;
    bool onTaskbar_ = false;  // minimized to a taskbar entry for want of a tray
};

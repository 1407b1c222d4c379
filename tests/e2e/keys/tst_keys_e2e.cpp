// The window's keys from outside, typed by xdotool into the active player window while
// steps.mp3 plays (second k sounds at 300 + 50 k Hz): Ctrl+O shows the "Open File"
// dialog, Space and the media Play key play and pause, the media keys pause and stop,
// Left and Right move the elapsed readout by 5 s, Up and Down step the volume (its picture
// and the recorded level), M mutes and unmutes, Escape hides the window to the tray. A focused command
// button takes Space itself. Tab walks the focus stops in the laid-out order, and each
// one that lies on the window shows its focus frame there and nowhere else.
#include "E2eMain.h"
#include "Fixtures.h"
#include "Geometry.h"
#include "OpenDialog.h"
#include "Player.h"
#include "Readouts.h"
#include "Recorder.h"
#include "Reference.h"
#include "Screenshot.h"
#include "Tools.h"
#include "Wait.h"
#include "XDisplay.h"

#include <QTest>

#include <cmath>
#include <optional>

using namespace e2e;
namespace g = e2e::geometry;
namespace ro = e2e::readouts;

namespace {

// Device level of one channel at volume steps 3 and 4.
constexpr int kStep3Level = 43690;
constexpr int kStep4Level = 32767;
constexpr double kDbTolerance = 0.5;

// A key typed into the player's window, made the active window first (the keys act only
// while it is).
bool typeKey(Player& player, const QString& keysym)
{
    return runTool("xdotool",
                   {"windowactivate", "--sync", QString::number(player.window()), "key", "--clearmodifiers", keysym})
        .ok;
}

// Pixels that differ between two shots of the window inside `area`, and outside both
// `area` and `ignored`.
struct Changes {
    int inside = 0;
    int outside = 0;
};

Changes changes(const QImage& before, const QImage& after, const QRect& area, const QRect& ignored)
{
    Changes c;
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            if (before.pixel(x, y) == after.pixel(x, y))
                continue;
            if (area.contains(x, y))
                ++c.inside;
            else if (!ignored.contains(x, y))
                ++c.outside;
        }
    }
    return c;
}

}  // namespace

class KeysE2E : public QObject {
    Q_OBJECT

    XDisplay x_;
    Recorder rec_;

    bool sounds() { return !rec_.next(0, 150).silent(); }
    bool silent() { return rec_.next(0, 150).silent(); }

    std::optional<int> readout(Player& player) { return ro::elapsed(player.shot(), 40); }

    bool readoutShows(Player& player, int seconds)
    {
        return waitUntil([&] { return readout(player) == seconds; }, 3000, 50);
    }

    // The player's icon: a viewable window of its own, not the main one, in trayer's panel.
    bool trayIconShown(const Player& player)
    {
        const QList<WindowId> panels = x_.descendantsNamed(x_.root(), "panel");
        if (panels.isEmpty())
            return false;
        const QRect panel = x_.geometry(panels.front());
        for (WindowId w : x_.windowsOf(player.pid())) {
            if (w != player.window() && x_.mapState(w) == MapState::Viewable && panel.contains(x_.geometry(w)))
                return true;
        }
        return false;
    }

    // Starts the player, opens steps.mp3 through Ctrl+O and plays it with Space; what went
    // wrong, or empty.
    QString openByKeysAndPlay(Player& player)
    {
        if (!player.start())
            return "the player's window did not show";
        if (!typeKey(player, "ctrl+o"))
            return "xdotool failed";
        if (openDialog::waitShown().isEmpty())
            return "Ctrl+O: no \"Open File\" dialog";
        if (!openDialog::choose(fixtures::e2eFile("steps.mp3")))
            return "the dialog did not take the path";
        if (!silent())
            return "sound before Play";
        if (!typeKey(player, "space"))
            return "xdotool failed";
        if (!waitUntil([&] { return sounds(); }, 3000, 0))
            return "Space: nothing reaches the sound server";
        return {};
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(x_.isOpen(), "no X server: run inside tests/session.sh");
        QVERIFY2(x_.selectionOwner("_NET_SYSTEM_TRAY_S0"), "no tray host in this session");
        QVERIFY2(rec_.start(), "parec records nothing from testsink.monitor");
        QVERIFY(fixtures::exists(fixtures::e2eFile("steps.mp3")));
    }

    // One player through every key, in the order a listener might press them.
    void keysDriveThePlayer()
    {
        Player player(x_);
        QCOMPARE(openByKeysAndPlay(player), QString());
        QVERIFY2(waitUntil([&] { return readout(player).value_or(0) >= 2; }, 5000, 100), "the readout does not count");

        // Space pauses: silence, and the readout stands still; the seeks then move it.
        QVERIFY(typeKey(player, "space"));
        QVERIFY2(waitUntil([&] { return silent(); }, 3000, 0), "Space did not pause");
        std::optional<int> paused;
        QVERIFY2(waitUntil([&] { return (paused = readout(player)).has_value(); }, 3000, 50),
                 qPrintable("no readout: " + ro::lastMiss()));
        struct Seek {
            const char* key;
            int by;  // seconds the readout moves
        };
        static constexpr Seek kSeeks[] = {{"Right", 5}, {"Right", 5}, {"Left", -5}};
        int expected = *paused;
        for (const Seek& s : kSeeks) {
            expected += s.by;
            QVERIFY(typeKey(player, s.key));
            QVERIFY2(readoutShows(player, expected), qPrintable(QStringLiteral("%1: the readout shows %2, not %3")
                                                                    .arg(s.key)
                                                                    .arg(readout(player).value_or(-1))
                                                                    .arg(expected)));
        }
        // Space again: playing on from the seek's place.
        QVERIFY(typeKey(player, "space"));
        QVERIFY2(waitUntil([&] { return sounds(); }, 3000, 0), "Space did not play again");
        const int heard = fixtures::stepsSecond(rec_.next(100, 300));
        QVERIFY2(heard == expected || heard == expected + 1,
                 qPrintable(QStringLiteral("heard second %1 after a pause at %2 and +5 s").arg(heard).arg(*paused)));

        // The media keys, from playing: the one play key most keyboards have (Play) toggles.
        struct MediaKey {
            const char* key;
            bool sounds;   // heard after it
            bool atStart;  // the readout back at 0 after it
            const char* what;
        };
        static constexpr MediaKey kMediaKeys[] = {
            {"XF86AudioPause", false, false, "the Pause key did not pause"},
            {"XF86AudioPlay", true, false, "the Play key did not play"},
            {"XF86AudioPlay", false, false, "the Play key did not pause what plays"},
            {"XF86AudioPlay", true, false, "the Play key did not play again"},
            {"XF86AudioStop", false, true, "the Stop key did not stop"},
            {"XF86AudioPlay", true, false, "the Play key did not play after Stop"},
        };
        for (const MediaKey& m : kMediaKeys) {
            QVERIFY(typeKey(player, m.key));
            QVERIFY2(waitUntil([&] { return m.sounds ? sounds() : silent(); }, 3000, 0), m.what);
            if (m.atStart)
                QVERIFY2(readoutShows(player, 0),
                         qPrintable(QStringLiteral("%1: the readout is not back at 0").arg(m.key)));
        }

        // Up and Down: one step louder (+2.5 dB) and back, with the steps' pictures.
        const Sound atStep4 = rec_.next(150, 300);
        struct Step {
            const char* key;
            int step;
            int level;
        };
        static constexpr Step kSteps[] = {{"Up", 3, kStep3Level}, {"Down", 4, kStep4Level}};
        for (const Step& s : kSteps) {
            QVERIFY(typeKey(player, s.key));
            int differing = -1;
            QVERIFY2(
                waitUntil(
                    [&] {
                        differing =
                            differingPixels(player.shot(), g::kVolumePicture.topLeft(), reference::shownVolume(s.step));
                        return differing == 0;
                    },
                    3000, 50),
                qPrintable(
                    QStringLiteral("%1: %2 pixels differ from volume%3.bmp").arg(s.key).arg(differing).arg(s.step)));
            const double expectedDb = 20.0 * std::log10(double(s.level) / kStep4Level);
            const Sound now = rec_.next(300, 300);
            for (int ch : {0, 1}) {
                const double measured = now.db(ch) - atStep4.db(ch);
                QVERIFY2(std::abs(measured - expectedDb) <= kDbTolerance,
                         qPrintable(QStringLiteral("%1, channel %2: %3 dB against step 4, not %4 dB")
                                        .arg(s.key)
                                        .arg(ch)
                                        .arg(measured, 0, 'f', 2)
                                        .arg(expectedDb, 0, 'f', 2)));
            }
        }

        // M mutes, M again unmutes.
        QVERIFY(typeKey(player, "m"));
        QVERIFY2(waitUntil([&] { return silent(); }, 3000, 0), "M did not mute");
        QVERIFY(typeKey(player, "m"));
        QVERIFY2(waitUntil([&] { return sounds(); }, 3000, 0), "M did not unmute");

        // Escape hides the window to the tray; the sound goes on.
        QVERIFY(typeKey(player, "Escape"));
        QVERIFY2(waitUntil([&] { return player.mapState() == MapState::Unmapped; }, 3000),
                 "Escape left the window mapped");
        QVERIFY2(trayIconShown(player), "no icon of the player's in the tray");
        QVERIFY2(sounds(), "hidden, the sound stopped");
        QVERIFY(player.running());
    }

    // With "-" focused (the fourth Tab from the first stop), Space presses "-": the window
    // hides and the file plays on, where Space alone would have paused it.
    void spaceOnAFocusedButtonPressesIt()
    {
        Player player(x_);
        QCOMPARE(openByKeysAndPlay(player), QString());
        for (int i = 0; i < 4; ++i)
            QVERIFY(typeKey(player, "Tab"));
        QVERIFY(typeKey(player, "space"));
        QVERIFY2(waitUntil([&] { return player.mapState() == MapState::Unmapped; }, 3000),
                 "Space on the focused \"-\" left the window mapped");
        QVERIFY2(sounds(), "Space on the focused \"-\" stopped the sound");
    }

    // Tab from the first stop (the media player's place, below the window's edge) through
    // every stop and back to it. A stop on the window changes pixels inside its own box
    // (the title box: in the rows below its text, which scrolls) and nowhere else; the two
    // below the window's edge change nothing.
    void tabWalkShowsEachFocusStop()
    {
        struct Stop {
            const char* name;
            QRect box;   // the control's box; an empty one lies below the window's edge
            QRect look;  // where its frame must show
        };
        const QRect title{136, 120, 169, 25};
        const Stop kStops[] = {
            {"pic1 (title box)", title, {137, 138, 167, 6}},
            {"ipos (knob)", g::kKnobBand, g::kKnobBand},
            {"txcu (elapsed readout)", g::kElapsedReadout, g::kElapsedReadout},
            {"Command4 (-)", {360, 176, 17, 24}, {360, 176, 17, 24}},
            {"Command5 (X)", {360, 136, 17, 24}, {360, 136, 17, 24}},
            {"pallbuttons (sprite strip)", {}, {}},
            {"pbuttons (transport)", g::kTransportBox, g::kTransportBox},
            {"Picture1 (volume panel)", {24, 152, 97, 97}, {24, 152, 97, 97}},
            {"picpuse (pause)", {300, 277, 30, 40}, {300, 277, 30, 40}},
            {"picbalance (balance)", {29, 272, 90, 40}, {29, 272, 90, 40}},
            {"Command1 (Mute)", {88, 208, 33, 24}, {88, 208, 33, 24}},
            {"Picture2 (notes)", {130, 84, 33, 33}, {130, 84, 33, 33}},
            {"mp9 (media player's place)", {}, {}},
        };
        constexpr int kFramePixels = 10;  // the smallest frame, of the knob, changes far more

        Player player(x_);
        QVERIFY(player.start());
        QVERIFY(runTool("xdotool", {"windowactivate", "--sync", QString::number(player.window())}).ok);
        QImage unfocused;
        QVERIFY(waitUntil([&] { return ro::total(unfocused = player.shot()) == 0; }, 5000, 50));
        for (const Stop& stop : kStops) {
            QVERIFY(typeKey(player, "Tab"));
            Changes seen;
            const bool shows = waitUntil(
                [&] {
                    const QImage shot = player.shot();
                    seen = changes(unfocused, shot, stop.box, title);
                    const int framed = changes(unfocused, shot, stop.look, title).inside;
                    return seen.outside == 0 && (stop.box.isEmpty() || framed >= kFramePixels);
                },
                3000, 50);
            QVERIFY2(shows, qPrintable(QStringLiteral("Tab to %1: %2 pixels changed inside its box, %3 elsewhere")
                                           .arg(stop.name)
                                           .arg(seen.inside)
                                           .arg(seen.outside)));
        }
    }
};

E2E_MAIN(KeysE2E)
#include "tst_keys_e2e.moc"

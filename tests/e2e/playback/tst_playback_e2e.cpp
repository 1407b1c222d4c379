// Playback seen and heard from outside: the "Open File" dialog answered by typing, the
// duration texts, Play (sound, the readout counting, the knob moving), Pause and resume,
// Stop, dragging the knob (heard at the matching second of a file whose pitch changes
// every second), a cancelled second Open, and a file the engine cannot play.
#include "E2eMain.h"
#include "Fixtures.h"
#include "Geometry.h"
#include "OpenDialog.h"
#include "Player.h"
#include "Pointer.h"
#include "Readouts.h"
#include "Recorder.h"
#include "Screenshot.h"
#include "Wait.h"
#include "XDisplay.h"

#include <QTest>

#include <cmath>

using namespace e2e;
namespace g = e2e::geometry;
namespace ro = e2e::readouts;

namespace {

constexpr double kClearFit = 0.97;

// The knob's left edge for a position under the follow rule.
double knobFor(double seconds, double duration)
{
    return g::kKnobRest + (g::kKnobEnd - g::kKnobRest) * seconds / duration;
}

QString describe(std::optional<int> v)
{
    return v ? QString::number(*v) : "unreadable (" + ro::lastMiss() + ")";
}

}  // namespace

class PlaybackE2E : public QObject {
    Q_OBJECT

    XDisplay x_;
    Recorder rec_;

    // The second of steps.mp3 heard in the next `lengthMs` after `skipMs`.
    int heardSecond(int skipMs = 0, int lengthMs = 150) { return fixtures::stepsSecond(rec_.next(skipMs, lengthMs)); }
    bool soundWithin(int ms)
    {
        return waitUntil([&] { return !rec_.next(0, 100).silent(); }, ms, 0);
    }
    bool silenceWithin(int ms)
    {
        return waitUntil([&] { return rec_.next(0, 200).silent(); }, ms, 0);
    }
    // Waits until the readout shows at least `value`; the value then.
    std::optional<int> elapsedReaches(Player& player, int value, int ms, QImage* shot = nullptr)
    {
        std::optional<int> seen;
        QImage last;
        waitUntil([&] { return (seen = ro::elapsed(last = player.shot())) && *seen >= value; }, ms, 100);
        if (shot)
            *shot = last;
        return seen;
    }
    // Grips the knob (its left edge at `from`) in its middle. True when xdotool did it.
    bool pressKnob(Player& player, int from) { return pointer::press(player.at({from + 10, g::kKnobTop + 6})); }
    // With the knob held (its left edge at `from`), moves in steps of at most 20 pixels, 50
    // ms apart, to take its left edge to `to`. True when xdotool did all of it.
    bool moveKnob(Player& player, int from, int to)
    {
        const int y = g::kKnobTop + 6;
        const int step = to > from ? 20 : -20;
        for (int left = from + step; (step > 0) ? left < to : left > to; left += step)
            if (!pointer::moveTo(player.at({left + 10, y})))
                return false;
        return pointer::moveTo(player.at({to + 10, y}));
    }
    // Drags the knob from `from` to `to` and lets it go there; `held` is where it stands
    // while the button is still down.
    bool dragKnob(Player& player, int from, int to, std::optional<int>* held = nullptr)
    {
        if (!pressKnob(player, from) || !moveKnob(player, from, to))
            return false;
        if (held)
            *held = ro::knobLeft(player.shot());
        return pointer::release();
    }
    // Whether the second heard lies at or just after `target` (s), as it does for a while
    // after a seek there.
    static bool heardAt(int heard, double target) { return heard >= std::floor(target) - 1 && heard <= target + 2; }
    bool titleShows(Player& player, const QString& text, int ms)
    {
        return waitUntil([&] { return ro::titleFit(player.shot(), text) >= kClearFit; }, ms, 150);
    }
    // Starts the player, opens `file` and plays it; what went wrong, or empty.
    QString startPlaying(Player& player, const QString& file)
    {
        if (!player.start())
            return "the player's window did not show";
        if (!openDialog::openFile(player, file))
            return "no \"Open File\" dialog took the path";
        if (!player.click(g::kPlay))
            return "xdotool failed";
        if (!soundWithin(3000))
            return "Play: nothing reaches the sound server";
        return {};
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(x_.isOpen(), "no X server: run inside tests/session.sh");
        QVERIFY2(rec_.start(), "parec records nothing from testsink.monitor");
        for (const QString& f : {fixtures::e2eFile("steps.mp3"), fixtures::e2eFile("tone.mp3"),
                                 fixtures::engineFile("cbr.mp3"), fixtures::engineFile("wav.mp3")})
            QVERIFY2(fixtures::exists(f), qPrintable("missing fixture " + f));
    }

    // Before any Open the texts are the startup ones; the real "Open File" dialog, a typed
    // path and Return load the file: the duration text and seconds show its length and the title its path.
    void openShowsDuration_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("durationText");
        QTest::addColumn<int>("durationSeconds");
        QTest::newRow("steps.mp3, 30 s") << fixtures::e2eFile("steps.mp3") << "0:30 min." << 30;
        QTest::newRow("tone.mp3, 40 s") << fixtures::e2eFile("tone.mp3") << "0:40 min." << 40;
        QTest::newRow("cbr.mp3, 8 s") << fixtures::engineFile("cbr.mp3") << "0:08 min." << 8;
    }

    void openShowsDuration()
    {
        QFETCH(QString, file);
        QFETCH(QString, durationText);
        QFETCH(int, durationSeconds);
        const QStringList candidates{"0:0 min.", "0:00 min.", "0:08 min.", "0:30 min.", "0:40 min.", "0:03 min."};
        Player player(x_);
        QVERIFY(player.start());
        QImage shot;
        QVERIFY2(waitUntil([&] { return ro::duration(shot = player.shot(), candidates) == "0:0 min."; }, 2000, 100),
                 qPrintable("startup duration text: " + ro::lastMiss()));
        QCOMPARE(ro::total(shot), std::optional<int>(0));
        QCOMPARE(ro::elapsed(shot), std::optional<int>(0));

        QVERIFY2(openDialog::openFile(player, file), "no \"Open File\" dialog took the path");
        const bool shown =
            waitUntil([&] { return ro::duration(shot = player.shot(), candidates) == durationText; }, 3000, 100);
        if (!shown)
            keep(shot, "open-" + QFileInfo(file).baseName());
        QVERIFY2(shown, qPrintable("duration text: " + ro::lastMiss()));
        QCOMPARE(ro::total(shot), std::optional<int>(durationSeconds));
        QVERIFY2(titleShows(player, file, 8000), "the title does not show the file's path");
    }

    // Play: sound, the readout counts whole seconds of what is heard, the knob moves right
    // by the follow rule. Pause silences and freezes readout and knob; Play resumes from
    // there; Stop silences, shows 0 again and puts the knob back at 130.
    void playPauseResumeStop()
    {
        Player player(x_);
        QVERIFY(player.start());
        // The window is viewable before its first paint has reached the screen: the
        // reference for "0" is a shot that shows it.
        QImage startup;
        QVERIFY2(waitUntil([&] { return ro::elapsed(startup = player.shot()) == std::optional<int>(0); }, 2000, 100),
                 "startup: the elapsed readout does not show 0");
        QVERIFY(openDialog::openFile(player, fixtures::e2eFile("steps.mp3")));
        QVERIFY(player.click(g::kPlay));
        QVERIFY2(soundWithin(3000), "Play: nothing reaches the sound server");

        QImage playing;
        std::optional<int> readout = elapsedReaches(player, 2, 6000, &playing);
        QVERIFY2(readout && *readout >= 2, qPrintable("readout " + describe(readout)));
        const int heard = heardSecond();
        QVERIFY2(std::abs(heard - *readout) <= 1,
                 qPrintable(QStringLiteral("readout %1, heard second %2").arg(*readout).arg(heard)));
        // Knob and readout of the same moment: the knob within the second the readout shows.
        std::optional<int> knob = ro::knobLeft(playing);
        QVERIFY2(knob, "no knob on the track");
        QVERIFY2(*knob >= std::floor(knobFor(*readout, fixtures::kStepsSeconds)) - 1
                     && *knob <= knobFor(*readout + 1, fixtures::kStepsSeconds) + 1,
                 qPrintable(QStringLiteral("knob at %1 while the readout shows %2 s").arg(*knob).arg(*readout)));

        qInfo("playing: readout %d, heard second %d, knob at %d", *readout, heard, *knob);
        QVERIFY(player.click(g::kPause));
        QVERIFY2(silenceWithin(1500), "Pause: the sound goes on");
        const QImage paused = player.shot();
        const std::optional<int> pausedAt = ro::elapsed(paused);
        QVERIFY2(pausedAt && *pausedAt >= *readout, qPrintable("paused readout " + describe(pausedAt)));
        QTest::qWait(1200);
        QVERIFY(rec_.next(0, 200).silent());
        const QImage later = player.shot();
        QCOMPARE(differingPixels(later, g::kElapsedReadout.topLeft(), paused.copy(g::kElapsedReadout)), 0);
        QCOMPARE(ro::knobLeft(later), ro::knobLeft(paused));

        QVERIFY(player.click(g::kPlay));
        QVERIFY2(soundWithin(2000), "Play after Pause: no sound");
        const int resumed = heardSecond(100);
        QVERIFY2(resumed >= *pausedAt - 1 && resumed <= *pausedAt + 2,
                 qPrintable(QStringLiteral("paused at %1 s, resumed at second %2").arg(*pausedAt).arg(resumed)));
        readout = elapsedReaches(player, *pausedAt + 1, 3000);
        QVERIFY2(readout && *readout > *pausedAt, qPrintable("readout after resume " + describe(readout)));
        qInfo("paused at readout %d, resumed at heard second %d, then readout %d", *pausedAt, resumed, *readout);

        QVERIFY(player.click(g::kStop));
        QVERIFY2(silenceWithin(1500), "Stop: the sound goes on");
        int differing = -1;
        waitUntil(
            [&] {
                return (differing = differingPixels(player.shot(), g::kElapsedReadout.topLeft(),
                                                    startup.copy(g::kElapsedReadout)))
                       == 0;
            },
            2000, 100);
        QVERIFY2(differing == 0,
                 qPrintable(QStringLiteral("Stop: the elapsed readout differs from its startup \"0\" in %1 pixels")
                                .arg(differing)));
        QCOMPARE(ro::knobLeft(player.shot()), std::optional<int>(g::kKnobRest));
    }

    // Dragging the knob: it follows the pointer one to one within 130..285 and stays where it
    // is dropped; what is heard jumps to duration x (left - 130) / 155, forwards, backwards
    // and to the start when dragged past the left stop.
    void dragSeeks()
    {
        struct Drop {
            const char* what;
            int pointerLeft;  // where the pointer takes the knob's left edge
            int knobLeft;     // where the knob must stay
        };
        static constexpr Drop kDrops[] = {
            {"forwards to the middle", 207, 207},
            {"backwards to a quarter", 169, 169},
            {"past the left stop", 60, 130},
        };
        Player player(x_);
        QCOMPARE(startPlaying(player, fixtures::e2eFile("steps.mp3")), QString());
        QVERIFY(elapsedReaches(player, 1, 4000));
        for (const Drop& drop : kDrops) {
            const std::optional<int> from = ro::knobLeft(player.shot());
            QVERIFY2(from, drop.what);
            std::optional<int> held;
            QVERIFY(dragKnob(player, *from, drop.pointerLeft, &held));
            // The grip may be a pixel or two off the knob's middle: it moves on with playback
            // between the screenshot that found it and the press.
            QVERIFY2(held && std::abs(*held - drop.knobLeft) <= 2,
                     qPrintable(QStringLiteral("%1: held knob at %2, pointer at %3")
                                    .arg(drop.what, describe(held))
                                    .arg(drop.knobLeft)));
            const double target = fixtures::kStepsSeconds * (drop.knobLeft - g::kKnobRest) / 155.0;

            const std::optional<int> dropped = ro::knobLeft(player.shot());
            QVERIFY2(dropped && *dropped >= drop.knobLeft - 1 && *dropped <= drop.knobLeft + 3,
                     qPrintable(QStringLiteral("%1: knob at %2, dropped at %3")
                                    .arg(drop.what, describe(dropped))
                                    .arg(drop.knobLeft)));
            const int heard = heardSecond(250);
            QVERIFY2(
                heard >= std::floor(target) - 1 && heard <= target + 2,
                qPrintable(QStringLiteral("%1: heard second %2, sought %3 s").arg(drop.what).arg(heard).arg(target)));
            const std::optional<int> readout = ro::elapsed(player.shot());
            QVERIFY2(readout && *readout >= std::floor(target) - 1 && *readout <= target + 2,
                     qPrintable(
                         QStringLiteral("%1: readout %2, sought %3 s").arg(drop.what, describe(readout)).arg(target)));
            qInfo("%s: held at %d, dropped at %d, sought %.2f s, heard second %d, readout %d", drop.what, *held,
                  *dropped, target, heard, *readout);
        }
    }

    // Right after each command that moves the position the readout shows the second heard
    // (or sought), and the knob stands where the follow rule puts it for that second; the
    // readout's and the knob's timers tick only when what they show is due to change, so
    // a plan made before the command must not be what they go by. While paused nothing
    // moves on by itself: a drag, the resume, typing into the readout, Stop and opening a
    // file must each show at once. While the knob is held and moved the sound goes on from
    // each place it seeks, and nothing ends the file: held past the end for longer than the
    // file's last moment lasts and brought back, it is heard again from where the knob is
    // brought and plays on from where it is let go; let go at the end, it ends as at its
    // natural end. At the end of the file the engine stops and rewinds by itself: the
    // readout shows 0 and the knob stands at the start.
    void followersAfterCommands()
    {
        enum class Step {
            Pause,
            DragTo,
            DragWhilePlaying,
            Play,
            TypeIntoReadout,
            Stop,
            HoldPastTheEndAndBack,
            Open,
            PlayToTheEnd
        };
        struct Row {
            const char* what;
            Step step;
            int knobLeft;  // the drags: where the knob is dropped
        };
        static constexpr Row kRows[] = {
            {"pause", Step::Pause, 0},
            {"drag forwards while paused", Step::DragTo, 207},
            {"resume", Step::Play, 0},
            {"pause again", Step::Pause, 0},
            {"drag backwards while paused", Step::DragTo, 150},
            {"type into the paused readout", Step::TypeIntoReadout, 0},
            {"resume after the drag back", Step::Play, 0},
            {"stop while playing", Step::Stop, 0},
            {"play from the top", Step::Play, 0},
            {"pause at the top", Step::Pause, 0},
            {"stop while paused", Step::Stop, 0},
            {"play once more", Step::Play, 0},
            {"drag while playing", Step::DragWhilePlaying, 240},
            {"hold past the end, then back", Step::HoldPastTheEndAndBack, 207},
            {"let go past the end", Step::PlayToTheEnd, 320},
            {"play after the end", Step::Play, 0},
            {"pause before opening", Step::Pause, 0},
            {"open the file again while paused", Step::Open, 0},
            {"play the file opened", Step::Play, 0},
            {"play to the end", Step::PlayToTheEnd, 282},
        };
        Player player(x_);
        QCOMPARE(startPlaying(player, fixtures::e2eFile("steps.mp3")), QString());
        std::optional<int> readout = elapsedReaches(player, 2, 6000);
        QVERIFY2(readout, qPrintable("readout " + describe(readout)));
        for (const Row& row : kRows) {
            int lowest = 0, highest = 0;  // the seconds the readout may show after the step; the knob follows it
            switch (row.step) {
            case Step::Pause: {
                const int heard = heardSecond();
                QVERIFY(player.click(g::kPause));
                QVERIFY2(silenceWithin(1500), row.what);
                lowest = heard - 1;
                highest = heard + 2;
                break;
            }
            case Step::DragTo: {
                const std::optional<int> from = ro::knobLeft(player.shot());
                QVERIFY2(from, row.what);
                QVERIFY(dragKnob(player, *from, row.knobLeft));
                QVERIFY2(rec_.next(100, 300).silent(), row.what);  // still paused
                const double target = fixtures::kStepsSeconds * (row.knobLeft - g::kKnobRest) / 155.0;
                lowest = int(std::floor(target)) - 1;
                highest = int(std::floor(target)) + 1;
                break;
            }
            case Step::Play: {
                QVERIFY(player.click(g::kPlay));
                QVERIFY2(soundWithin(2000), row.what);
                // Counting on from where it stood: at least one second further than then.
                const int before = readout.value_or(0);
                QVERIFY2(
                    (readout = elapsedReaches(player, before + 1, 3000)) && *readout > before,
                    qPrintable(QStringLiteral("%1: readout %2 after %3").arg(row.what, describe(readout)).arg(before)));
                const int heard = heardSecond();
                lowest = heard - 1;
                highest = heard + 2;
                break;
            }
            case Step::TypeIntoReadout:
                QVERIFY(pointer::click(player.at(g::kElapsedReadout.center())));
                QVERIFY(keyboard::type("77"));
                lowest = highest = readout.value_or(-1);
                break;
            case Step::Stop:
                QVERIFY(player.click(g::kStop));
                QVERIFY2(silenceWithin(1500), row.what);
                lowest = highest = 0;
                break;
            case Step::DragWhilePlaying: {
                const std::optional<int> from = ro::knobLeft(player.shot());
                QVERIFY2(from, row.what);
                QVERIFY(pressKnob(player, *from) && moveKnob(player, *from, row.knobLeft));
                const int whileHeld = heardSecond(250);
                QVERIFY(pointer::release());
                const double target = fixtures::kStepsSeconds * (row.knobLeft - g::kKnobRest) / 155.0;
                QVERIFY2(heardAt(whileHeld, target), qPrintable(QStringLiteral("%1: heard second %2 while held at %3 s")
                                                                    .arg(row.what)
                                                                    .arg(whileHeld)
                                                                    .arg(target)));
                qInfo("%s: heard second %d held at %.2f s", row.what, whileHeld, target);
                const int heard = heardSecond();
                lowest = heard - 1;
                highest = heard + 2;
                break;
            }
            case Step::HoldPastTheEndAndBack: {
                const std::optional<int> from = ro::knobLeft(player.shot());
                QVERIFY2(from, row.what);
                QVERIFY(pressKnob(player, *from) && moveKnob(player, *from, 330));
                // Held there longer than the file's last moment lasts: that is heard out, the
                // readout stays at its last second (the knob there runs under the pause box,
                // where it cannot be read whole), and the file does not end.
                QTest::qWait(1500);
                const QImage held = player.shot();
                QVERIFY2(rec_.next(0, 200).silent(),
                         qPrintable(QStringLiteral("%1: heard on at the end").arg(row.what)));
                QVERIFY(moveKnob(player, 330, row.knobLeft));
                const int whileHeld = heardSecond(250);
                QVERIFY(pointer::release());
                const std::optional<int> heldKnob = ro::knobLeft(held);
                const std::optional<int> heldReadout = ro::elapsed(held);
                QVERIFY2((!heldKnob || *heldKnob >= g::kKnobEnd - 5) && heldReadout
                             && *heldReadout >= fixtures::kStepsSeconds - 1 && *heldReadout <= fixtures::kStepsSeconds,
                         qPrintable(QStringLiteral("%1: held at the end, knob at %2, readout %3")
                                        .arg(row.what, describe(heldKnob), describe(heldReadout))));
                const double target = fixtures::kStepsSeconds * (row.knobLeft - g::kKnobRest) / 155.0;
                QVERIFY2(heardAt(whileHeld, target),
                         qPrintable(QStringLiteral("%1: heard second %2 while held, brought back to %3 s")
                                        .arg(row.what)
                                        .arg(whileHeld)
                                        .arg(target)));
                const int heard = heardSecond();
                qInfo("%s: readout %s held at the end, heard second %d brought back to %.2f s, %d let go", row.what,
                      qPrintable(describe(heldReadout)), whileHeld, target, heard);
                QVERIFY2(heard >= whileHeld,
                         qPrintable(QStringLiteral("%1: heard second %2 after the release").arg(row.what).arg(heard)));
                lowest = heard - 1;
                highest = heard + 2;
                break;
            }
            case Step::Open:
                QVERIFY2(openDialog::openFile(player, fixtures::e2eFile("steps.mp3")), row.what);
                QVERIFY2(rec_.next(100, 300).silent(), row.what);
                lowest = highest = 0;
                break;
            case Step::PlayToTheEnd: {
                const std::optional<int> from = ro::knobLeft(player.shot());
                QVERIFY2(from, row.what);
                QVERIFY(dragKnob(player, *from, row.knobLeft));
                QVERIFY2(silenceWithin(4000), row.what);
                lowest = highest = 0;
                break;
            }
            }
            std::optional<int> knob;
            const bool shown = waitUntil(
                [&] {
                    const QImage shot = player.shot();
                    readout = ro::elapsed(shot);
                    knob = ro::knobLeft(shot);
                    if (!readout || *readout < lowest || *readout > highest)
                        return false;
                    return knob && *knob >= std::floor(knobFor(*readout, fixtures::kStepsSeconds)) - 1
                           && *knob <= knobFor(*readout + 1, fixtures::kStepsSeconds) + 1;
                },
                3000, 100);
            QVERIFY2(shown, qPrintable(QStringLiteral("%1: readout %2 (%3..%4 s), knob at %5")
                                           .arg(row.what, describe(readout))
                                           .arg(lowest)
                                           .arg(highest)
                                           .arg(describe(knob))));
            qInfo("%s: readout %d, knob at %s", row.what, *readout, qPrintable(describe(knob)));
        }
    }

    // Escape in a second "Open File" dialog changes nothing: the sound, the readout, the
    // duration texts and the title go on as before.
    void cancelledOpenKeepsPlaying()
    {
        Player player(x_);
        const QString file = fixtures::e2eFile("steps.mp3");
        QCOMPARE(startPlaying(player, file), QString());
        const std::optional<int> before = elapsedReaches(player, 1, 4000);
        QVERIFY(before);
        QVERIFY2(titleShows(player, file, 8000), "the title does not show the path");
        const QImage shown = player.shot();

        QVERIFY(player.click(g::kOpen));
        QVERIFY2(openDialog::cancel(), "no \"Open File\" dialog to cancel");
        QVERIFY2(!rec_.next(100, 300).silent(), "the sound stopped");
        const int heard = heardSecond();
        QVERIFY2(heard >= *before, qPrintable(QStringLiteral("heard second %1 after %2 s").arg(heard).arg(*before)));
        const std::optional<int> after = elapsedReaches(player, *before + 1, 3000);
        QVERIFY2(after && *after > *before, qPrintable("readout " + describe(after)));
        const QImage now = player.shot();
        QCOMPARE(differingPixels(now, g::kDurationText.topLeft(), shown.copy(g::kDurationText)), 0);
        QCOMPARE(differingPixels(now, g::kDurationSeconds.topLeft(), shown.copy(g::kDurationSeconds)), 0);
        QVERIFY2(titleShows(player, file, 8000), "the title no longer shows the path");
    }

    // A WAV file named .mp3: the title says so, the texts read 0:00 min. and 0, Play stays
    // silent; the next good file then opens and plays.
    void unplayableFileThenGood()
    {
        Player player(x_);
        QVERIFY(player.start());
        QVERIFY(openDialog::openFile(player, fixtures::engineFile("wav.mp3")));
        QImage shot;
        const QStringList candidates{"0:0 min.", "0:00 min.", "0:08 min."};
        QVERIFY2(waitUntil([&] { return ro::duration(shot = player.shot(), candidates) == "0:00 min."; }, 3000, 100),
                 qPrintable("duration text: " + ro::lastMiss()));
        QCOMPARE(ro::total(shot), std::optional<int>(0));
        QVERIFY2(titleShows(player, "Cannot play wav.mp3:", 10000),
                 "the title does not say \"Cannot play wav.mp3: ...\"");
        QVERIFY(player.click(g::kPlay));
        QTest::qWait(500);
        QVERIFY2(rec_.next(0, 500).silent(), "Play of the unplayable file made sound");

        QVERIFY(openDialog::openFile(player, fixtures::engineFile("cbr.mp3")));
        QVERIFY2(waitUntil([&] { return ro::duration(shot = player.shot(), candidates) == "0:08 min."; }, 3000, 100),
                 qPrintable("duration text after the good file: " + ro::lastMiss()));
        QVERIFY(player.click(g::kPlay));
        QVERIFY2(soundWithin(3000), "the good file after the bad one does not play");
    }
};

E2E_MAIN(PlaybackE2E)
#include "tst_playback_e2e.moc"

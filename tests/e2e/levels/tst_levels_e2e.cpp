// The sound levels heard from outside while tone.mp3 plays (440 Hz left, 1000 Hz right,
// each at half scale): "+" and "-" step the stream's volume on the sound server from step 4
// through the seven steps, the recorded level is each step's share of full scale as a linear
// amplitude (step 4 at -6.0 dB, step 6 at -15.6 dB, step 7 silent), and the volume picture
// follows the step; the balance faces send the sound to one channel or
// both; Mute silences and restores on alternate clicks. A new stream is heard at the step
// the window shows from its first moments, whatever level the sound server first gives it
// (PipeWire's makes it at full level, and its session manager restores the level it last
// kept for music); the test runs on PulseAudio and on PipeWire. A level the user gives the
// stream in the mixer (pactl) is kept, the picture shows the nearest step, and "+" and
// "-" go on from that step.
#include "E2eMain.h"
#include "Fixtures.h"
#include "Geometry.h"
#include "OpenDialog.h"
#include "Player.h"
#include "Recorder.h"
#include "Reference.h"
#include "Screenshot.h"
#include "SinkInputs.h"
#include "Tools.h"
#include "Wait.h"
#include "XDisplay.h"

#include <QTest>

#include <algorithm>
#include <cmath>

using namespace e2e;
namespace g = e2e::geometry;

namespace {

// Device level of one channel per step (1 loudest .. 7 silent).
constexpr int kLevel[8] = {0, 65535, 54612, 43690, 32767, 21845, 10922, 0};

constexpr double kDbTolerance = 0.5;
constexpr double kFirstSecondTolerance = 1.0;  // dB, each tenth of a new stream's first second
constexpr double kQuiet = 1.0;                 // RMS below which a channel counts as silent (-90 dBFS)

// The level a device level gives the signal: its share of full scale, in dB.
double shareDb(int level)
{
    return 20.0 * std::log10(level / 65535.0);
}

}  // namespace

class LevelsE2E : public QObject {
    Q_OBJECT

    XDisplay x_;
    Recorder rec_;

    // Starts the player, opens tone.mp3 and plays it; what went wrong, or empty.
    QString startPlaying(Player& player)
    {
        if (!player.start())
            return "the player's window did not show";
        if (!openDialog::openFile(player, fixtures::e2eFile("tone.mp3")))
            return "no \"Open File\" dialog took the path";
        if (!player.click(g::kPlay))
            return "xdotool failed";
        if (!waitUntil([&] { return !rec_.next(0, 100).silent(); }, 3000, 0))
            return "Play: nothing reaches the sound server";
        return {};
    }

    // The player's one stream volume once it equals `paVolume` on both channels (±1).
    std::optional<SinkInput> streamAt(qint64 pid, int paVolume, int ms = 2000)
    {
        std::optional<SinkInput> seen;
        waitUntil(
            [&] {
                const QList<SinkInput> inputs = sinkInputsOf(pid);
                seen = inputs.size() == 1 ? std::optional<SinkInput>(inputs.front()) : std::nullopt;
                return seen && seen->volume.size() == 2 && std::abs(seen->volume[0] - paVolume) <= 1
                       && std::abs(seen->volume[1] - paVolume) <= 1;
            },
            ms, 50);
        return seen;
    }

    // Plays tone.mp3 in a new player, which shows step 4, and returns each tenth of the
    // first second heard, from the first frame that sounds; empty if nothing sounded.
    QList<Sound> firstSecond(Player& player)
    {
        if (!player.start() || !openDialog::openFile(player, fixtures::e2eFile("tone.mp3"))
            || settleTo(player, g::kVolumePicture.topLeft(), reference::shownVolume(4)) != 0)
            return {};
        const qint64 mark = rec_.frames();
        if (!player.click(g::kPlay) || !rec_.waitFor(mark + framesOf(4000), 8000))
            return {};
        const Sound heard = rec_.read(mark, mark + framesOf(4000));
        qsizetype first = 0;
        while (first < heard.samples.size() && std::abs(heard.samples[first]) < 100)
            ++first;
        const qint64 onset = mark + first / 2;
        if (onset + framesOf(1000) > mark + heard.frames())
            return {};
        QList<Sound> tenths;
        for (int i = 0; i < 10; ++i)
            tenths << rec_.read(onset + framesOf(100 * i), onset + framesOf(100 * (i + 1)));
        return tenths;
    }

    // Each tenth is at step 4's level on both channels: the tone's level (-9.03 dBFS) less
    // step 4's share (-6.02 dB), within a dB (steps 3 and 5 lie 2.5 and 3.5 dB away; the
    // server's own level is a quarter dB under the share, and a level the session manager
    // gives the stream late is put back within milliseconds, which a tenth's mean shows as
    // a fraction of a dB more).
    static QString offStep4(const QList<Sound>& tenths)
    {
        if (tenths.size() != 10)
            return "nothing was heard";
        const double expected = -9.03 + shareDb(kLevel[4]);
        double low = 0, high = kSilence;
        for (const Sound& tenth : tenths)
            for (int ch : {0, 1}) {
                low = std::min(low, tenth.db(ch));
                high = std::max(high, tenth.db(ch));
            }
        qInfo("first second: %.2f .. %.2f dBFS per tenth and channel (step 4: %.2f)", low, high, expected);
        for (int i = 0; i < 10; ++i)
            for (int ch : {0, 1})
                if (std::abs(tenths[i].db(ch) - expected) > kFirstSecondTolerance)
                    return QStringLiteral("%1-%2 ms, channel %3: %4 dBFS, step 4 is %5")
                        .arg(100 * i)
                        .arg(100 * (i + 1))
                        .arg(ch)
                        .arg(tenths[i].db(ch), 0, 'f', 2)
                        .arg(expected, 0, 'f', 2);
        return {};
    }

    int settleTo(Player& player, QPoint at, const QImage& expected)
    {
        int differing = -1;
        waitUntil([&] { return (differing = differingPixels(player.shot(), at, expected)) == 0; }, 2000, 50);
        return differing;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(x_.isOpen(), "no X server: run inside tests/session.sh");
        QVERIFY2(rec_.start(), "parec records nothing from testsink.monitor");
        QVERIFY(fixtures::exists(fixtures::e2eFile("tone.mp3")));
    }

    // The first stream of a fresh server, and a stream after one left at step 6 (which
    // the server may keep and give the next stream): each is heard at step 4, the step a
    // new player shows, from its first tenth of a second on.
    void newStreamsStartAtTheShownStep()
    {
        {
            Player player(x_);
            const QString off = offStep4(firstSecond(player));
            QVERIFY2(off.isEmpty(), qPrintable("the first stream: " + off));
            QVERIFY(player.click(g::kMinus));
            QVERIFY(player.click(g::kMinus));
            QVERIFY2(streamAt(player.pid(), paVolumeOf(kLevel[6])), "the stream did not go to step 6");
            QTest::qWait(1500);  // long enough for a session manager to keep the level
        }
        Player player(x_);
        const QString off = offStep4(firstSecond(player));
        QVERIFY2(off.isEmpty(), qPrintable("the stream after one at step 6: " + off));
    }

    // Start at step 4 (0x7FFF, the mixer's 79 %), three "+" to 100 %, one more stays there,
    // then "-" down to silence and once more, then "+" again. At each step: the stream's
    // volume, the recorded level against full scale and against step 4's, and the step's
    // picture.
    void volumeSteps()
    {
        struct Click {
            QPoint where;
            int step;  // the step after the click
        };
        static constexpr Click kClicks[] = {
            {{}, 4},        {g::kPlus, 3},  {g::kPlus, 2},  {g::kPlus, 1},  {g::kPlus, 1},
            {g::kMinus, 2}, {g::kMinus, 3}, {g::kMinus, 4}, {g::kMinus, 5}, {g::kMinus, 6},
            {g::kMinus, 7}, {g::kMinus, 7}, {g::kPlus, 6},
        };
        Player player(x_);
        QCOMPARE(startPlaying(player), QString());
        double referenceDb[2] = {0, 0};  // step 4, per channel
        for (std::size_t i = 0; i < std::size(kClicks); ++i) {
            const Click& c = kClicks[i];
            const QString when = QStringLiteral("click %1 (step %2)").arg(i).arg(c.step);
            if (i > 0)
                QVERIFY(player.click(c.where));
            const int paVolume = paVolumeOf(kLevel[c.step]);
            const std::optional<SinkInput> stream = streamAt(player.pid(), paVolume);
            QVERIFY2(stream, qPrintable(when + ": no single stream of the player's"));
            QVERIFY2(stream->volume.size() == 2 && std::abs(stream->volume[0] - paVolume) <= 1
                         && std::abs(stream->volume[1] - paVolume) <= 1,
                     qPrintable(QStringLiteral("%1: stream volume %2/%3, expected %4")
                                    .arg(when)
                                    .arg(stream->volume.value(0))
                                    .arg(stream->volume.value(1))
                                    .arg(paVolume)));
            if (c.step == 4)
                QCOMPARE(stream->percent, (QList<int>{79, 79}));
            if (c.step == 1)
                QCOMPARE(stream->percent, (QList<int>{100, 100}));

            const Sound sound = rec_.next(150, 300);
            QCOMPARE(sound.frames(), framesOf(300));
            qInfo("%s: stream volume %d (%d %%), recorded %.2f / %.2f dBFS", qPrintable(when), stream->volume[0],
                  stream->percent[0], sound.db(0), sound.db(1));
            if (c.step == 7) {
                QVERIFY2(sound.silent(), qPrintable(when + ": sound at 0 %"));
            } else if (i == 0) {
                referenceDb[0] = sound.db(0);
                referenceDb[1] = sound.db(1);
                QVERIFY2(std::abs(referenceDb[0] - (-9.03 + shareDb(kLevel[4]))) < 1.0,
                         qPrintable(QStringLiteral("step 4: left at %1 dBFS, not %2")
                                        .arg(referenceDb[0])
                                        .arg(-9.03 + shareDb(kLevel[4]))));
            } else {
                const double expected = shareDb(kLevel[c.step]) - shareDb(kLevel[4]);
                for (int ch : {0, 1}) {
                    const double measured = sound.db(ch) - referenceDb[ch];
                    QVERIFY2(std::abs(measured - expected) <= kDbTolerance,
                             qPrintable(QStringLiteral("%1, channel %2: %3 dB against step 4, its share says %4 dB")
                                            .arg(when)
                                            .arg(ch)
                                            .arg(measured, 0, 'f', 2)
                                            .arg(expected, 0, 'f', 2)));
                }
            }
            const int differing = settleTo(player, g::kVolumePicture.topLeft(), reference::shownVolume(c.step));
            QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1: the picture differs from volume%2.bmp in %3 pixels")
                                                    .arg(when)
                                                    .arg(c.step)
                                                    .arg(differing)));
        }
    }

    // Each row: the mixer sets the stream to a percentage of its own scale, the stream keeps
    // it and the picture shows the nearest step; one click then steps from there.
    void mixerLevelsAreFollowed()
    {
        struct Row {
            int percent;
            int shown;  // the step nearest the mixer's level
            QPoint click;
            int after;
        };
        // 90 % is 0.729 of full scale (step 3's 0.667 is nearest), 50 % is 0.125 (step 6's
        // 0.167).
        static constexpr Row kRows[] = {{90, 3, g::kPlus, 2}, {50, 6, g::kMinus, 7}};
        Player player(x_);
        QCOMPARE(startPlaying(player), QString());
        // A level from elsewhere in the stream's first 2 s is put back as a session manager's.
        QTest::qWait(2500);
        for (const Row& r : kRows) {
            const QString when = QStringLiteral("mixer at %1 %").arg(r.percent);
            const QList<SinkInput> inputs = sinkInputsOf(player.pid());
            QCOMPARE(inputs.size(), 1);
            QVERIFY(runTool("pactl", {"set-sink-input-volume", QString::number(inputs.front().index),
                                      QStringLiteral("%1%").arg(r.percent)})
                        .ok);
            const int differing = settleTo(player, g::kVolumePicture.topLeft(), reference::shownVolume(r.shown));
            QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1: the picture differs from volume%2.bmp in %3 pixels")
                                                    .arg(when)
                                                    .arg(r.shown)
                                                    .arg(differing)));
            const int mixerVolume = int(std::lround(r.percent / 100.0 * 65536));
            QVERIFY2(streamAt(player.pid(), mixerVolume), qPrintable(when + ": the stream did not keep the level"));
            QVERIFY(player.click(r.click));
            QVERIFY2(streamAt(player.pid(), paVolumeOf(kLevel[r.after])),
                     qPrintable(QStringLiteral("%1: one click did not go on to step %2").arg(when).arg(r.after)));
            QCOMPARE(settleTo(player, g::kVolumePicture.topLeft(), reference::shownVolume(r.after)), 0);
        }
    }

    // The R face sends the sound to the right channel only, L to the left only, C to both,
    // each channel keeping its own content and level; the pressed face shows. Mute once
    // silences both channels, twice restores them, three times silences again.
    void balanceAndMute()
    {
        struct Choice {
            const char* what;
            QPoint where;
            bool left, right;                     // which channels sound
            std::initializer_list<QPoint> faces;  // (dx, sx) copies of the balance box
        };
        const Choice kChoices[] = {
            {"R", g::kBalanceR, false, true, {{0, 271}, {31, 301}, {61, 361}}},
            {"L", g::kBalanceL, true, false, {{0, 241}, {31, 301}, {61, 391}}},
            {"C", g::kBalanceC, true, true, {{0, 241}, {31, 331}, {61, 361}}},
        };
        Player player(x_);
        QCOMPARE(startPlaying(player), QString());
        const QSize box = g::kBalanceBoxArea.size();
        QCOMPARE(
            settleTo(player, g::kBalanceBoxArea.topLeft(), reference::faces(box, {{0, 241}, {31, 331}, {61, 361}})), 0);
        const Sound before = rec_.next(150, 300);
        const double ref[2] = {before.db(0), before.db(1)};
        QVERIFY2(ref[0] > -40 && ref[1] > -40,
                 qPrintable(QStringLiteral("levels %1 / %2 dBFS").arg(ref[0]).arg(ref[1])));

        for (const Choice& c : kChoices) {
            QVERIFY(player.click(c.where));
            const Sound s = rec_.next(200, 300);
            qInfo("%s face: left %.2f dBFS at %.0f Hz, right %.2f dBFS at %.0f Hz", c.what, s.db(0), s.frequency(0),
                  s.db(1), s.frequency(1));
            const bool sounds[2] = {c.left, c.right};
            const double hz[2] = {440, 1000};
            for (int ch : {0, 1}) {
                const QString at = QStringLiteral("%1 face, channel %2: %3 dB, RMS %4")
                                       .arg(c.what)
                                       .arg(ch)
                                       .arg(s.db(ch), 0, 'f', 2)
                                       .arg(s.rms(ch), 0, 'f', 2);
                if (sounds[ch]) {
                    QVERIFY2(std::abs(s.db(ch) - ref[ch]) <= kDbTolerance, qPrintable(at));
                    QVERIFY2(std::abs(s.frequency(ch) - hz[ch]) < hz[ch] / 50, qPrintable(at + " at another pitch"));
                } else {
                    QVERIFY2(s.rms(ch) < kQuiet, qPrintable(at + ", not silent"));
                }
            }
            QCOMPARE(settleTo(player, g::kBalanceBoxArea.topLeft(), reference::faces(box, c.faces)), 0);
        }

        for (int press = 1; press <= 3; ++press) {
            QVERIFY(player.click(g::kMute));
            const Sound s = rec_.next(200, 300);
            const QString at = QStringLiteral("Mute pressed %1 times: %2 / %3 dB").arg(press).arg(s.db(0)).arg(s.db(1));
            qInfo("%s", qPrintable(at));
            if (press % 2 == 1) {
                QVERIFY2(s.silent(), qPrintable(at));
            } else {
                QVERIFY2(std::abs(s.db(0) - ref[0]) <= kDbTolerance && std::abs(s.db(1) - ref[1]) <= kDbTolerance,
                         qPrintable(at));
            }
        }
    }
};

E2E_MAIN(LevelsE2E)
#include "tst_levels_e2e.moc"

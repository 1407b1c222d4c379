// When the elapsed readout's and the knob's timers tick: at the next whole second and the
// next pixel of the heard position, once; not while the position stands; again soon after
// a command, a stall or a jump back. Against the fake media control and view.
#include "FakeMediaControl.h"
#include "FakePlaybackView.h"
#include "playback/FollowTicks.h"
#include "playback/KnobFollow.h"

#include <QTest>

#include <cmath>

namespace {

constexpr double kSong = 186.4;  // seconds
constexpr int kFloorMs = 15;     // the timers' floor: a stall is looked at again after it

long pixelAt(double position, double duration)
{
    return std::lround(static_cast<float>(playback::followedKnobLeft(position, duration).value_or(130)));
}

// The readout's timer over a fake engine that plays (or not) at a position.
struct Readout {
    void tick() { playback::elapsedTick(media, view, ticks); }

    FakeMediaControl media;
    FakePlaybackView view;
    playback::FollowTicks ticks;
};

}  // namespace

class TestFollowTicks : public QObject {
    Q_OBJECT
private slots:
    void readoutTicksAtTheNextWholeSecond_data()
    {
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("duration");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("nextMs");  // -1: no tick until woken
        QTest::newRow("just before a boundary") << 12.9995 << kSong << true << "12" << 1;
        QTest::newRow("just after a boundary") << 13.0004 << kSong << true << "13" << 1000;
        QTest::newRow("on a boundary") << 13.0 << kSong << true << "13" << 1000;
        QTest::newRow("the middle of a second") << 0.25 << kSong << true << "0" << 750;
        QTest::newRow("a second past the end comes at the end") << 186.25 << 186.5 << true << "186" << 250;
        QTest::newRow("paused") << 12.5 << kSong << false << "12" << -1;
        QTest::newRow("stopped") << 0.0 << kSong << false << "0" << -1;
        QTest::newRow("nothing loaded") << 0.0 << 0.0 << false << "0" << -1;
    }

    void readoutTicksAtTheNextWholeSecond()
    {
        QFETCH(double, position);
        QFETCH(double, duration);
        QFETCH(bool, playing);
        QFETCH(QString, shown);
        QFETCH(int, nextMs);
        Readout r;
        r.media.setDuration(duration);
        r.media.setPosition(position);
        r.media.setPlaying(playing);
        r.tick();
        QCOMPARE(r.view.elapsed, shown);
        QCOMPARE(r.view.nextElapsedTick, nextMs < 0 ? std::nullopt : std::optional<int>(nextMs));
    }

    // The readout's tick is planned for the heard position reaching the next second; a tick
    // that comes early (the sound started late) finds the same second and plans the rest;
    // one that finds the position standing looks again after the floor, not at once.
    void earlyOrStalledTicksPlanAgain()
    {
        Readout r;
        r.media.setDuration(kSong);
        r.media.setPlaying(true);
        r.media.setPosition(4.2);
        r.tick();
        QCOMPARE(r.view.nextElapsedTick, std::optional<int>(800));
        r.media.setPosition(4.75);  // 800 ms later, but only 550 ms heard
        r.tick();
        QCOMPARE(r.view.elapsed, QString("4"));
        QCOMPARE(r.view.nextElapsedTick, std::optional<int>(250));
        r.tick();  // the sound is held up: the position stands
        QCOMPARE(r.view.nextElapsedTick, std::optional<int>(kFloorMs));
        r.media.setPosition(5.001);
        r.tick();
        QCOMPARE(r.view.elapsed, QString("5"));
        QCOMPARE(r.view.nextElapsedTick, std::optional<int>(999));
    }

    // A position that jumps back (a wrap to the top of the file) is no stall, and the look
    // on the engine's news finds that the plan was overtaken; so does a change of play state.
    // A plan still ahead of the engine is left alone.
    void lookFindsOvertakenPlans()
    {
        FakeMediaControl media;
        FakePlaybackView view;
        playback::Followers followers;
        media.setDuration(kSong);
        media.setPlaying(true);
        media.setPosition(20.5);
        playback::elapsedTick(media, view, followers.readout);
        playback::knobTick(media, view, followers.knob);
        media.setPosition(20.6);
        playback::lookAtFollowers(media, view, followers);
        QCOMPARE(view.followerWakes, 0);

        media.setPosition(0.2);  // back to the top, still playing
        playback::lookAtFollowers(media, view, followers);
        QCOMPARE(view.followerWakes, 1);
        playback::elapsedTick(media, view, followers.readout);
        QCOMPARE(view.elapsed, QString("0"));
        QCOMPARE(view.nextElapsedTick, std::optional<int>(800));

        media.setPlaying(false);  // the end of the file: the engine stopped by itself
        playback::lookAtFollowers(media, view, followers);
        QCOMPARE(view.followerWakes, 2);
        playback::elapsedTick(media, view, followers.readout);
        playback::knobTick(media, view, followers.knob);
        QCOMPARE(view.nextElapsedTick, std::nullopt);
        QCOMPARE(view.nextKnobTick, std::nullopt);
        playback::lookAtFollowers(media, view, followers);
        QCOMPARE(view.followerWakes, 2);  // stopped and looked at: nothing to wake for
    }

    // The knob's next change is the first position on the next pixel: a hair before it
    // the knob is still drawn on its pixel, at it one further right, for short and long
    // files and all along the track.
    void knobChangesAtTheNextPixel_data()
    {
        QTest::addColumn<double>("duration");
        QTest::newRow("3 s: pixels 19 ms apart") << 3.0;
        QTest::newRow("186.4 s") << kSong;
        QTest::newRow("an hour: a pixel every 23 s") << 3600.0;
    }

    void knobChangesAtTheNextPixel()
    {
        QFETCH(double, duration);
        int checked = 0;
        for (double position = duration / 997; position < duration; position += duration / 997) {
            const long pixel = pixelAt(position, duration);
            const std::optional<double> change = playback::nextKnobChange(position, duration);
            if (pixel >= 285) {
                QVERIFY2(!change, qPrintable(QString("at %1 s").arg(position)));
                continue;
            }
            QVERIFY2(change && *change > position, qPrintable(QString("at %1 s").arg(position)));
            QCOMPARE(pixelAt(*change, duration), pixel + 1);
            QCOMPARE(pixelAt(std::nextafter(*change, 0.0), duration), pixel);
            ++checked;
        }
        QVERIFY(checked > 900);
    }

    void knobEdges()
    {
        const std::optional<double> fromTheStart = playback::nextKnobChange(0.0, kSong);  // the start's next pixel
        QVERIFY(fromTheStart);
        QCOMPARE(pixelAt(*fromTheStart, kSong), 131L);
        QCOMPARE(pixelAt(std::nextafter(*fromTheStart, 0.0), kSong), 130L);
        QCOMPARE(playback::nextKnobChange(5.0, 0.0), std::nullopt);      // no duration: stays
        QCOMPARE(playback::nextKnobChange(kSong, kSong), std::nullopt);  // the end of the track

        // The knob's tick: placed, and planned for its next pixel at 155.5 (30.666 s).
        FakeMediaControl media;
        FakePlaybackView view;
        playback::FollowTicks ticks;
        media.setDuration(kSong);
        media.setPosition(30.0);
        media.setPlaying(true);
        playback::knobTick(media, view, ticks);
        QVERIFY(qAbs(view.knob - 154.94f) < 1e-3f);
        QCOMPARE(view.nextKnobTick, std::optional<int>(666));
        media.setPlaying(false);  // paused there: no tick until woken
        playback::knobTick(media, view, ticks);
        QCOMPARE(view.nextKnobTick, std::nullopt);
    }
};

QTEST_MAIN(TestFollowTicks)
#include "tst_follow_ticks.moc"

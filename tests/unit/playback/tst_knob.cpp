#include "FakeMediaControl.h"
#include "FakePlaybackView.h"
#include "playback/FollowTicks.h"
#include "playback/KnobDrag.h"
#include "playback/KnobFollow.h"
#include "playback/TitleScroller.h"

#include <QTest>

namespace {

constexpr double kSong = 186.4;  // seconds

// A media control that hands every call on to a fake and counts the reads of the
// position and the duration, so a test can see how often a tick asks the engine.
class CountingReads final : public media::MediaControl {
public:
    explicit CountingReads(FakeMediaControl& inner) : inner_(inner) {}

    void load(const QString& path) override { inner_.load(path); }
    void stop() override { inner_.stop(); }
    void play() override { inner_.play(); }
    void pause() override { inner_.pause(); }
    double duration() const override
    {
        ++durationReads;
        return inner_.duration();
    }
    double position() const override
    {
        ++positionReads;
        return inner_.position();
    }
    void seek(double seconds) override { inner_.seek(seconds); }
    void setBalance(int32_t balance) override { inner_.setBalance(balance); }
    void setMute(bool mute) override { inner_.setMute(mute); }
    void setRewindAtEnd(bool rewind) override { inner_.setRewindAtEnd(rewind); }
    void setStopAtEnd(bool stop) override { inner_.setStopAtEnd(stop); }
    void setDeviceVolume(uint32_t level) override { inner_.setDeviceVolume(level); }
    QString errorText() const override { return inner_.errorText(); }
    media::PlayStatus playStatus() const override { return inner_.playStatus(); }
    std::optional<media::Tags> tagsOf(const QString& path) const override { return inner_.tagsOf(path); }

    mutable int durationReads = 0;
    mutable int positionReads = 0;

private:
    FakeMediaControl& inner_;
};

// A drag as the platform reports it: the pointer at window x, given to the knob as its
// distance from the knob's current left edge.
struct Drag {
    void press(double pointer) { drag.press(media, view, pointer - view.knob); }
    void moveTo(double pointer) { drag.move(media, view, pointer - view.knob); }
    void release() { drag.release(media, view); }
    void follow() { playback::knobTick(media, view, ticks); }

    playback::KnobDrag drag;
    playback::FollowTicks ticks;
    FakeMediaControl media;
    FakePlaybackView view;
};

}  // namespace

class TestKnob : public QObject {
    Q_OBJECT
private slots:
    void follow_data();
    void follow();
    void dragFollowsThePointerWithinTheTrack();
    void dropStaysOnRelease_data();
    void dropStaysOnRelease();
    void dragNeedsAPress();
    void pressAndReleaseWithoutMove();
    void holdingNeverEndsTheFile_data();
    void holdingNeverEndsTheFile();
    void readout_data();
    void readout();
    void titleTicks_data();
    void titleTicks();
    void titleCatchesUpWithMissedTicks();
};

void TestKnob::follow_data()
{
    QTest::addColumn<double>("position");
    QTest::addColumn<double>("duration");
    QTest::addColumn<float>("knob");  // the view starts at 200
    QTest::addColumn<bool>("moves");
    QTest::newRow("30 s of 186.4 s") << 30.0 << kSong << 154.94f << true;
    QTest::newRow("the end") << kSong << kSong << 285.0f << true;
    QTest::newRow("half") << 93.2 << kSong << 207.5f << true;
    QTest::newRow("steps of 0.01 px, rounded down") << 1.0 << 3.0 << 181.66f << true;
    QTest::newRow("position 0: the start") << 0.0 << kSong << 130.0f << true;
    QTest::newRow("negative position: the start") << -1.0 << kSong << 130.0f << true;
    QTest::newRow("NaN position: the start") << qQNaN() << kSong << 130.0f << true;
    QTest::newRow("position 0, no duration: stays") << 0.0 << 0.0 << 200.0f << false;
    QTest::newRow("no duration: stays") << 5.0 << 0.0 << 200.0f << false;
    QTest::newRow("negative duration: stays") << 5.0 << -3.0 << 200.0f << false;
    QTest::newRow("NaN duration: stays") << 5.0 << qQNaN() << 200.0f << false;
}

void TestKnob::follow()
{
    QFETCH(double, position);
    QFETCH(double, duration);
    QFETCH(float, knob);
    QFETCH(bool, moves);

    // The pure rule: a left edge exactly when the knob is to move, and that edge.
    const std::optional<double> left = playback::followedKnobLeft(position, duration);
    QCOMPARE(left.has_value(), moves);
    if (left)
        QVERIFY2(qAbs(*left - knob) < 1e-3, qPrintable(QString::number(*left, 'f', 4)));

    // The knob timer's tick puts it on the view, asking the engine at most twice for the
    // position and once for the duration.
    FakeMediaControl media;
    CountingReads counted(media);
    FakePlaybackView view;
    playback::FollowTicks ticks;
    view.knob = 200;
    media.setDuration(duration);
    media.setPosition(position);
    playback::knobTick(counted, view, ticks);
    QVERIFY2(qAbs(view.knob - knob) < 1e-3f, qPrintable(QString::number(view.knob, 'f', 4)));
    QVERIFY2(
        counted.positionReads <= 2 && counted.durationReads <= 1,
        qPrintable(
            QString("%1 position reads, %2 duration reads").arg(counted.positionReads).arg(counted.durationReads)));
    QCOMPARE(media.calls, QStringList{});  // following the position never seeks
}

void TestKnob::dragFollowsThePointerWithinTheTrack()
{
    Drag d;
    d.media.setDuration(kSong);
    d.view.knob = 155;
    QVERIFY(!d.drag.isHeld());
    d.press(164);  // 9 px into the knob
    QVERIFY(d.drag.isHeld());
    QVERIFY(!d.view.knobFollowing);  // the knob timer stops while the knob is held

    d.moveTo(194);  // 30 px right: the knob goes 30 px right
    QCOMPARE(d.view.knob, 185.0f);
    QCOMPARE(d.media.calls.last(), QString("seek %1").arg(kSong * 55 / 155));

    d.moveTo(20);  // far left: held at the start, seeks to 0
    QCOMPARE(d.view.knob, 130.0f);
    QCOMPARE(d.media.calls.last(), QString("seek 0"));

    d.moveTo(164);  // and back from the stop, one to one
    QCOMPARE(d.view.knob, 155.0f);
    QCOMPARE(d.media.calls.last(), QString("seek %1").arg(kSong * 25 / 155));

    d.moveTo(600);  // far right: held at the end, seeks just short of it, not past it
    QCOMPARE(d.view.knob, 285.0f);
    QCOMPARE(d.media.calls.last(), QString("seek %1").arg(kSong - playback::kHeldShortOfTheEnd));

    d.moveTo(259);  // back from the end
    QCOMPARE(d.view.knob, 250.0f);

    QCOMPARE(d.media.calls.size(), 5);  // one seek per move
    d.release();
    QVERIFY(!d.drag.isHeld());
    QVERIFY(d.view.knobFollowing);
}

void TestKnob::dropStaysOnRelease_data()
{
    QTest::addColumn<double>("from");  // where the knob rests at the press
    QTest::addColumn<double>("drop");  // where the drag leaves it
    QTest::newRow("130 can be dragged") << 130.0 << 200.0;
    QTest::newRow("to 200") << 155.0 << 200.0;
    QTest::newRow("to 131") << 200.0 << 131.0;
    QTest::newRow("to 231.39") << 155.0 << 231.39;
    QTest::newRow("to 284") << 155.0 << 284.0;
    QTest::newRow("from the end to 140") << 285.0 << 140.0;
}

void TestKnob::dropStaysOnRelease()
{
    QFETCH(double, from);
    QFETCH(double, drop);
    Drag d;
    d.media.setDuration(kSong);
    d.view.knob = float(from);
    d.press(from + 4);
    d.moveTo(drop + 4);
    const float dropped = d.view.knob;
    d.release();
    d.follow();  // the next tick of the knob timer, at the position the drag sought
    // The follow rule works in steps of 0.01 pixel.
    QVERIFY2(qAbs(d.view.knob - dropped) <= 0.0101f,
             qPrintable(QString("dropped %1, follow %2").arg(dropped).arg(d.view.knob)));
    QVERIFY(dropped >= 130 && dropped <= 285);
}

void TestKnob::dragNeedsAPress()
{
    Drag d;
    d.media.setDuration(kSong);
    d.view.knob = 155;
    d.moveTo(200);
    QCOMPARE(d.view.knob, 155.0f);
    QCOMPARE(d.media.calls, QStringList{});
    d.press(160);
    d.release();
    d.moveTo(200);  // after the release moves do nothing again
    QCOMPARE(d.view.knob, 155.0f);
    QCOMPARE(d.media.calls, QStringList{});
}

void TestKnob::pressAndReleaseWithoutMove()
{
    Drag d;
    d.media.setDuration(kSong);
    d.view.knob = 155;
    d.view.knobFollowing = false;
    d.press(160);
    d.release();
    QCOMPARE(d.view.knob, 155.0f);
    QCOMPARE(d.media.calls, QStringList{});
    QVERIFY(d.view.knobFollowing);
}

// In a list of moves: the file plays to its end here, as the engine's natural end leaves
// it (stopped, rewound), and the engine's news is looked at.
constexpr double kPlaysOut = -1;

void TestKnob::holdingNeverEndsTheFile_data()
{
    using media::PlayStatus;
    const QString toTheMiddle = QString("seek %1").arg(kSong * 70 / 155);  // the knob at 200
    const QString nearTheEnd = QString("seek %1").arg(kSong - playback::kHeldShortOfTheEnd);
    QTest::addColumn<PlayStatus>("status");    // at the press
    QTest::addColumn<double>("from");          // the knob's left edge at the press
    QTest::addColumn<QList<double>>("moves");  // the knob's left edge the pointer asks for, or kPlaysOut
    QTest::addColumn<QString>("heldReadout");  // once the moves are done, still held
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<PlayStatus>("after");  // once let go
    QTest::addColumn<float>("knob");        // the knob once it follows again
    QTest::addColumn<QString>("readout");
    QTest::newRow("playing, to the middle: plays on throughout")
        << PlayStatus::Playing << 155.0 << QList<double>{200} << "84" << QStringList{toTheMiddle} << PlayStatus::Playing
        << 200.0f << "84";
    QTest::newRow("playing, past the end and back: nothing ends")
        << PlayStatus::Playing << 155.0 << QList<double>{600, 200} << "84" << QStringList{nearTheEnd, toTheMiddle}
        << PlayStatus::Playing << 200.0f << "84";
    QTest::newRow("playing, played out at the end, back: on from the knob")
        << PlayStatus::Playing << 155.0 << QList<double>{600, kPlaysOut, 200} << "84"
        << QStringList{nearTheEnd, nearTheEnd, toTheMiddle, "play"} << PlayStatus::Playing << 200.0f << "84";
    QTest::newRow("playing, played out, let go there: on from the knob")
        << PlayStatus::Playing << 155.0 << QList<double>{200, kPlaysOut} << "84"
        << QStringList{toTheMiddle, toTheMiddle, toTheMiddle, "play"} << PlayStatus::Playing << 200.0f << "84";
    QTest::newRow("playing, let go past the end: ends as at the end")
        << PlayStatus::Playing << 155.0 << QList<double>{600} << "186" << QStringList{nearTheEnd, "stop", "seek 0"}
        << PlayStatus::Stopped << 130.0f << "0";
    QTest::newRow("playing, played out at the end, let go there: ends")
        << PlayStatus::Playing << 155.0 << QList<double>{600, kPlaysOut} << "186"
        << QStringList{nearTheEnd, nearTheEnd, "stop", "seek 0"} << PlayStatus::Stopped << 130.0f << "0";
    QTest::newRow("playing, on the left stop: one seek, heard on")
        << PlayStatus::Playing << 155.0 << QList<double>{20, 10, 20} << "0" << QStringList{"seek 0"}
        << PlayStatus::Playing << 130.0f << "0";
    QTest::newRow("paused, to the middle: stays paused")
        << PlayStatus::Paused << 155.0 << QList<double>{200} << "84" << QStringList{toTheMiddle} << PlayStatus::Paused
        << 200.0f << "84";
    QTest::newRow("stopped, let go at the end: ends")
        << PlayStatus::Stopped << 155.0 << QList<double>{285} << "186" << QStringList{nearTheEnd, "stop", "seek 0"}
        << PlayStatus::Stopped << 130.0f << "0";
    QTest::newRow("playing, pressed and let go at the end: nothing")
        << PlayStatus::Playing << 285.0 << QList<double>{} << "186" << QStringList{} << PlayStatus::Playing << 285.0f
        << "186";
}

// While the knob is held the file goes on as the press found it and cannot end: a file
// that plays out under the knob waits at the knob's place and plays on from there. A
// release at the end ends the file. The knob and the readout show the same place.
void TestKnob::holdingNeverEndsTheFile()
{
    QFETCH(media::PlayStatus, status);
    QFETCH(double, from);
    QFETCH(QList<double>, moves);
    QFETCH(QString, heldReadout);
    QFETCH(QStringList, calls);
    QFETCH(media::PlayStatus, after);
    QFETCH(float, knob);
    QFETCH(QString, readout);
    Drag d;
    d.media.setDuration(kSong);
    d.media.setPosition(kSong * (from - 130) / 155);
    d.media.setPlaying(status != media::PlayStatus::Stopped);
    if (status == media::PlayStatus::Paused)
        d.media.pause();
    d.media.calls.clear();
    d.view.knob = float(from);
    d.press(from + 5);
    for (double left : moves) {
        if (left == kPlaysOut) {
            d.media.setPlaying(false);
            d.media.setPosition(0);
            d.drag.lookAtEngine(d.media, d.view);
            continue;
        }
        d.moveTo(left + 5);
        QCOMPARE(d.media.playStatus(), status);  // the move is heard as the file was at the press
    }
    playback::elapsedTick(d.media, d.view, d.ticks);
    QCOMPARE(d.view.elapsed, heldReadout);
    d.release();
    QCOMPARE(d.media.calls, calls);
    QCOMPARE(d.media.playStatus(), after);
    d.follow();
    QVERIFY2(qAbs(d.view.knob - knob) <= 0.0101f, qPrintable(QString::number(d.view.knob)));
    playback::elapsedTick(d.media, d.view, d.ticks);
    QCOMPARE(d.view.elapsed, readout);
}

void TestKnob::readout_data()
{
    QTest::addColumn<double>("position");
    QTest::addColumn<QString>("text");
    QTest::newRow("12.7 shows 12") << 12.7 << "12";
    QTest::newRow("59.999 shows 59") << 59.999 << "59";
    QTest::newRow("stopped") << 0.0 << "0";
    QTest::newRow("whole") << 186.0 << "186";
}

void TestKnob::readout()
{
    QFETCH(double, position);
    QFETCH(QString, text);
    FakeMediaControl media;
    FakePlaybackView view;
    playback::FollowTicks ticks;
    media.setPosition(position);
    playback::elapsedTick(media, view, ticks);
    QCOMPARE(view.elapsed, text);
}

void TestKnob::titleTicks_data()
{
    QTest::addColumn<float>("width");
    QTest::addColumn<int>("wrapTick");      // the first tick that wraps
    QTest::addColumn<float>("beforeWrap");  // the left edge one tick before
    QTest::newRow("1275 wide from 840") << 1275.0f << 43 << -1260.0f;
    QTest::newRow("exactly -W does not wrap") << 1260.0f << 43 << -1260.0f;
    QTest::newRow("empty title") << 0.0f << 17 << 40.0f;
    QTest::newRow("wider than the box") << 4000.0f << 97 << -3960.0f;
}

void TestKnob::titleTicks()
{
    QFETCH(float, width);
    QFETCH(int, wrapTick);
    QFETCH(float, beforeWrap);
    FakePlaybackView view;
    view.titleSize = width;
    view.titleAt = 840;
    playback::scrollTitle(view);
    QCOMPARE(view.titleAt, 790.0f);
    for (int tick = 2; tick < wrapTick; ++tick)
        playback::scrollTitle(view);
    QCOMPARE(view.titleAt, beforeWrap);
    playback::scrollTitle(view);
    QCOMPARE(view.titleAt, 2505.0f);  // the box's inner width, not moved further this tick
    playback::scrollTitle(view);
    QCOMPARE(view.titleAt, 2455.0f);
}

// A title hidden for a while comes back where the ticks meanwhile would have put it: many
// ticks at once land where as many single ticks do, past many rounds, from the first pass
// (before any wrap) as from later ones.
void TestKnob::titleCatchesUpWithMissedTicks()
{
    struct Case {
        float from;
        float width;
        long ticks;
    };
    constexpr Case kCases[] = {{840, 1275, 0},     {840, 1275, 1},     {840, 1275, 43},  {840, 1275, 44},
                               {840, 1275, 5000},  {2505, 1275, 76},   {2505, 1275, 77}, {2505, 1275, 227},
                               {-1260, 0, 100001}, {100, 4000, 123456}};
    for (const Case& c : kCases) {
        FakePlaybackView view;
        view.titleSize = c.width;
        view.titleAt = c.from;
        for (long i = 0; i < c.ticks; ++i)
            playback::scrollTitle(view);
        QCOMPARE(playback::titleLeftAfter(c.from, c.ticks, c.width, 2505), view.titleAt);
    }
}

QTEST_MAIN(TestKnob)
#include "tst_knob.moc"

#include "FakeMediaControl.h"
#include "FakePlaybackView.h"
#include "playback/ElapsedReadout.h"
#include "playback/KnobDrag.h"
#include "playback/KnobFollow.h"
#include "playback/TitleScroller.h"

#include <QTest>

namespace {

constexpr double kSong = 186.4;  // seconds

// A drag as the platform reports it: the pointer at window x, given to the knob as its
// distance from the knob's current left edge.
struct Drag {
    void press(double pointer) { playback::knobPress(state, view, pointer - view.knob); }
    void moveTo(double pointer) { playback::knobMove(state, mp9, view, pointer - view.knob); }
    void release() { playback::knobRelease(state, view); }
    void follow() { playback::knobFollow(state, mp9, view); }

    PlayerState state;
    FakeMediaControl mp9;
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
    void readout_data();
    void readout();
    void titleTicks_data();
    void titleTicks();
};

void TestKnob::follow_data()
{
    QTest::addColumn<double>("position");
    QTest::addColumn<double>("duration");
    QTest::addColumn<float>("knob");  // the view starts at 200
    QTest::newRow("30 s of 186.4 s") << 30.0 << kSong << 154.94f;
    QTest::newRow("the end") << kSong << kSong << 285.0f;
    QTest::newRow("half") << 93.2 << kSong << 207.5f;
    QTest::newRow("steps of 0.01 px, rounded down") << 1.0 << 3.0 << 181.66f;
    QTest::newRow("position 0: stays") << 0.0 << kSong << 200.0f;
    QTest::newRow("negative position: stays") << -1.0 << kSong << 200.0f;
    QTest::newRow("no duration: stays") << 5.0 << 0.0 << 200.0f;
}

void TestKnob::follow()
{
    QFETCH(double, position);
    QFETCH(double, duration);
    QFETCH(float, knob);
    Drag d;
    d.view.knob = 200;
    d.mp9.setDuration(duration);
    d.mp9.setPosition(position);
    d.follow();
    QVERIFY2(qAbs(d.view.knob - knob) < 1e-3f, qPrintable(QString::number(d.view.knob, 'f', 4)));
    QVERIFY(d.mp9.positionReads <= 2 && d.mp9.durationReads <= 1);
}

void TestKnob::dragFollowsThePointerWithinTheTrack()
{
    Drag d;
    d.mp9.setDuration(kSong);
    d.view.knob = 155;
    d.press(164);  // 9 px into the knob
    QCOMPARE(d.state.knobHeld.value(), int16_t(1));
    QVERIFY(!d.view.tm3);

    d.moveTo(194);  // 30 px right: the knob goes 30 px right
    QCOMPARE(d.view.knob, 185.0f);
    QCOMPARE(d.mp9.calls.last(), QString("position %1").arg(kSong * 55 / 155));

    d.moveTo(20);  // far left: held at the start, seeks to 0
    QCOMPARE(d.view.knob, 130.0f);
    QCOMPARE(d.mp9.calls.last(), QString("position 0"));

    d.moveTo(164);  // and back from the stop, one to one
    QCOMPARE(d.view.knob, 155.0f);
    QCOMPARE(d.mp9.calls.last(), QString("position %1").arg(kSong * 25 / 155));

    d.moveTo(600);  // far right: held at the end, seeks to the whole duration, not past it
    QCOMPARE(d.view.knob, 285.0f);
    QCOMPARE(d.mp9.calls.last(), QString("position %1").arg(kSong));

    d.moveTo(259);  // back from the end
    QCOMPARE(d.view.knob, 250.0f);

    QCOMPARE(d.mp9.calls.size(), 5);  // one seek per move
    d.release();
    QCOMPARE(d.state.knobHeld.value(), int16_t(0));
    QVERIFY(d.view.tm3);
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
    QTest::newRow("past the end") << 155.0 << 300.0;
}

void TestKnob::dropStaysOnRelease()
{
    QFETCH(double, from);
    QFETCH(double, drop);
    Drag d;
    d.mp9.setDuration(kSong);
    d.view.knob = float(from);
    d.press(from + 4);
    d.moveTo(drop + 4);
    const float dropped = d.view.knob;
    d.release();
    d.follow();  // the next tm3 tick
    // The follow rule works in steps of 0.01 pixel.
    QVERIFY2(qAbs(d.view.knob - dropped) <= 0.0101f,
             qPrintable(QString("dropped %1, follow %2").arg(dropped).arg(d.view.knob)));
    QVERIFY(dropped >= 130 && dropped <= 285);
}

void TestKnob::dragNeedsAPress()
{
    Drag d;
    d.mp9.setDuration(kSong);
    d.view.knob = 155;
    d.moveTo(200);
    QCOMPARE(d.view.knob, 155.0f);
    QCOMPARE(d.mp9.calls, QStringList{});
    d.press(160);
    d.release();
    d.moveTo(200);  // after the release moves do nothing again
    QCOMPARE(d.view.knob, 155.0f);
    QCOMPARE(d.mp9.calls, QStringList{});
}

void TestKnob::pressAndReleaseWithoutMove()
{
    Drag d;
    d.mp9.setDuration(kSong);
    d.view.knob = 155;
    d.view.tm3 = false;
    d.press(160);
    d.release();
    QCOMPARE(d.view.knob, 155.0f);
    QCOMPARE(d.mp9.calls, QStringList{});
    QVERIFY(d.view.tm3);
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
    FakeMediaControl mp9;
    FakePlaybackView view;
    mp9.setPosition(position);
    playback::elapsedReadout(mp9, view);
    QCOMPARE(view.txcu, text);
}

void TestKnob::titleTicks_data()
{
    QTest::addColumn<float>("width");
    QTest::addColumn<int>("wrapTick");    // the first tick that wraps
    QTest::addColumn<float>("beforeWrap");  // the left edge one tick before
    QTest::newRow("1275 wide from 840") << 1275.0f << 43 << -1260.0f;
    QTest::newRow("exactly -W does not wrap") << 1260.0f << 43 << -1260.0f;
    QTest::newRow("empty caption") << 0.0f << 17 << 40.0f;
    QTest::newRow("wider than the box") << 4000.0f << 97 << -3960.0f;
}

void TestKnob::titleTicks()
{
    QFETCH(float, width);
    QFETCH(int, wrapTick);
    QFETCH(float, beforeWrap);
    FakePlaybackView view;
    view.lbWidth = width;
    view.lbLeft = 840;
    playback::scrollTitle(view);
    QCOMPARE(view.lbLeft, 790.0f);
    for (int tick = 2; tick < wrapTick; ++tick)
        playback::scrollTitle(view);
    QCOMPARE(view.lbLeft, beforeWrap);
    playback::scrollTitle(view);
    QCOMPARE(view.lbLeft, 2505.0f);  // the box's inner width, not moved further this tick
    playback::scrollTitle(view);
    QCOMPARE(view.lbLeft, 2455.0f);
}

QTEST_MAIN(TestKnob)
#include "tst_knob.moc"

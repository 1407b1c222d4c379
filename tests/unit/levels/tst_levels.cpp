#include "FaceImages.h"
#include "FakeFaceBox.h"
#include "FakeMediaControl.h"
#include "levels/Balance.h"
#include "levels/Mute.h"
#include "levels/VolumeSteps.h"
#include "platform/Numbers.h"

#include <QTest>

namespace {

constexpr int kLeft = 1, kRight = 2, kMiddle = 4;

class FakeLevelsView final : public levels::LevelsView {
public:
    void showVolumePicture(int picture) override { shown = picture; ++shows; }
    int shown = 0;
    int shows = 0;
};

const Layout kRPressed{{0, 271}, {31, 301}, {61, 361}};
const Layout kCPressed{{0, 241}, {31, 331}, {61, 361}};
const Layout kLPressed{{0, 241}, {31, 301}, {61, 391}};

}  // namespace

class TestLevels : public QObject {
    Q_OBJECT
private slots:
    void deviceLevel_data();
    void deviceLevel();
    void volumeSequences_data();
    void volumeSequences();
    void balanceStartupFaces();
    void balancePress_data();
    void balancePress();
    void balanceClick_data();
    void balanceClick();
    void mute_data();
    void mute();

private:
    const QImage strip_ = syntheticStrip();
    const QColor back_{0, 0, 7};
};

void TestLevels::deviceLevel_data()
{
    QTest::addColumn<QString>("volCode");
    QTest::addColumn<uint>("level");
    QTest::newRow("all bits") << "&hFFFFFFFF" << 0xFFFFFFFFu;
    QTest::newRow("step 2") << "&hD554D554" << 0xD554D554u;
    QTest::newRow("half") << "&h7FFF7FFF" << 0x7FFF7FFFu;
    QTest::newRow("two digits") << "&h00" << 0u;
    QTest::newRow("not a code") << "7FFF" << 0u;
    QTest::newRow("too long") << "&h1FFFFFFFF" << 0u;
}

void TestLevels::deviceLevel()
{
    QFETCH(QString, volCode);
    QFETCH(uint, level);
    QCOMPARE(levels::deviceLevel(volCode), level);
}

void TestLevels::volumeSequences_data()
{
    // "+" is labplus (louder), "-" is labne (quieter), from the startup step.
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("volCode");
    QTest::addColumn<QStringList>("device");  // every device call, the startup's first

    QTest::newRow("startup") << "" << 4 << "&h7FFF7FFF" << QStringList{"volume 7fff7fff"};
    QTest::newRow("+ + + to full")
        << "+++" << 1 << "&hFFFFFFFF"
        << QStringList{"volume 7fff7fff", "volume aaaaaaaa", "volume d554d554", "volume ffffffff"};
    QTest::newRow("- - - to silence")
        << "---" << 7 << "&h00"
        << QStringList{"volume 7fff7fff", "volume 55555555", "volume 2aaa2aaa", "volume 00000000"};
    QTest::newRow("+ at step 1 stays, - goes to 2")
        << "++++-" << 2 << "&hD554D554"
        << QStringList{"volume 7fff7fff", "volume aaaaaaaa", "volume d554d554", "volume ffffffff",
                       "volume ffffffff", "volume d554d554"};
    QTest::newRow("- at step 7 stays, + goes to 6")
        << "-----+" << 6 << "&h2AAA2AAA"
        << QStringList{"volume 7fff7fff", "volume 55555555", "volume 2aaa2aaa", "volume 00000000",
                       "volume 00000000", "volume 00000000", "volume 2aaa2aaa"};
    QTest::newRow("up and down") << "+-" << 4 << "&h7FFF7FFF"
                                 << QStringList{"volume 7fff7fff", "volume aaaaaaaa", "volume 7fff7fff"};
}

void TestLevels::volumeSequences()
{
    QFETCH(QString, clicks);
    QFETCH(int, step);
    QFETCH(QString, volCode);
    QFETCH(QStringList, device);

    PlayerState state;
    FakeLevelsView view;
    FakeMediaControl mp9;
    levels::volumeStartup(state, view, mp9);
    for (const QChar c : clicks) {
        if (c == '+')
            levels::volumeUp(state, view, mp9);
        else
            levels::volumeDown(state, view, mp9);
        // After any click the picture and volHex belong to the current step.
        QCOMPARE(view.shown, int(state.volStep));
        QCOMPARE(state.volHex.value(),
                 numbers::hexText(levels::kVolumeSteps[state.volStep - 1].level));
    }
    QCOMPARE(int(state.volStep), step);
    QCOMPARE(view.shown, step);
    QCOMPARE(state.volCode.value(), volCode);
    QCOMPARE(mp9.calls, device);
}

void TestLevels::balanceStartupFaces()
{
    FakeFaceBox box({88, 38}, back_);
    levels::paintBalanceStartupFaces(box, strip_);
    QCOMPARE(box.image(), expectedBox(kCPressed, {88, 38}, box.back(), strip_));
    QCOMPARE(box.clears, 0);
    PlayerState state;
    QVERIFY(!state.balanceChoice.hasValue());
}

void TestLevels::balancePress_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("choice");  // 0: still none
    QTest::addColumn<Layout>("layout");

    QTest::newRow("x=0 R") << 0.0 << kLeft << 1 << kRPressed;
    QTest::newRow("x=30, the gap column, R") << 30.0 << kLeft << 1 << kRPressed;
    QTest::newRow("x=31 C") << 31.0 << kLeft << 2 << kCPressed;
    QTest::newRow("x=60 C") << 60.0 << kLeft << 2 << kCPressed;
    QTest::newRow("x=61 L") << 61.0 << kLeft << 3 << kLPressed;
    QTest::newRow("x=87, last column, L") << 87.0 << kLeft << 3 << kLPressed;
    QTest::newRow("between zones") << 30.5 << kLeft << 0 << kCPressed;
    QTest::newRow("left of the box") << -1.0 << kLeft << 0 << kCPressed;
    QTest::newRow("right button") << 5.0 << kRight << 0 << kCPressed;
    QTest::newRow("middle button") << 70.0 << kMiddle << 0 << kCPressed;
}

void TestLevels::balancePress()
{
    QFETCH(double, x);
    QFETCH(int, button);
    QFETCH(int, choice);
    QFETCH(Layout, layout);

    FakeFaceBox box({88, 38}, back_);
    levels::paintBalanceStartupFaces(box, strip_);
    PlayerState state;
    levels::balancePress(box, strip_, button, x, state);
    QCOMPARE(state.balanceChoice.hasValue(), choice != 0);
    QCOMPARE(state.balanceChoice.value(), choice);
    QCOMPARE(box.image(), expectedBox(layout, {88, 38}, box.back(), strip_));
    for (int y = 0; y < 38; ++y)  // the gap column keeps the background
        QCOMPARE(box.image().pixel(30, y), box.back());
}

void TestLevels::balanceClick_data()
{
    // Left presses at x before the click (right presses as "r" + x); the balances put.
    QTest::addColumn<QStringList>("presses");
    QTest::addColumn<QStringList>("calls");

    QTest::newRow("no choice yet: nothing") << QStringList{} << QStringList{};
    QTest::newRow("R: right channel only") << QStringList{"5"} << QStringList{"balance 10000"};
    QTest::newRow("C: centre") << QStringList{"40"} << QStringList{"balance 0"};
    QTest::newRow("L: left channel only") << QStringList{"80"} << QStringList{"balance -10000"};
    QTest::newRow("right press with no choice: nothing") << QStringList{"r5"} << QStringList{};
    QTest::newRow("right press keeps the choice") << QStringList{"5", "r80"}
                                                  << QStringList{"balance 10000"};
    QTest::newRow("the last left press decides") << QStringList{"80", "5"}
                                                 << QStringList{"balance 10000"};
    QTest::newRow("press between zones keeps the choice") << QStringList{"80", "60.5"}
                                                          << QStringList{"balance -10000"};
}

void TestLevels::balanceClick()
{
    QFETCH(QStringList, presses);
    QFETCH(QStringList, calls);

    FakeFaceBox box({88, 38}, back_);
    PlayerState state;
    FakeMediaControl mp9;
    for (QString p : presses) {
        const int button = p.startsWith('r') ? kRight : kLeft;
        levels::balancePress(box, strip_, button, p.remove('r').toDouble(), state);
    }
    levels::balanceClick(state, mp9);
    QCOMPARE(mp9.calls, calls);
    // A second click (or a double click's) puts the same again.
    levels::balanceClick(state, mp9);
    QCOMPARE(mp9.calls, calls + calls);
}

void TestLevels::mute_data()
{
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("muteCount");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("once: muted") << 1 << 1 << QStringList{"mute on"};
    QTest::newRow("twice: sound again") << 2 << 0 << QStringList{"mute on", "mute off"};
    QTest::newRow("three times: muted") << 3 << 1 << QStringList{"mute on", "mute off", "mute on"};
}

void TestLevels::mute()
{
    QFETCH(int, clicks);
    QFETCH(int, muteCount);
    QFETCH(QStringList, calls);
    PlayerState state;
    FakeMediaControl mp9;
    for (int i = 0; i < clicks; ++i)
        levels::muteClick(state, mp9);
    QCOMPARE(state.muteCount.value(), muteCount);
    QCOMPARE(mp9.calls, calls);
}

QTEST_MAIN(TestLevels)
#include "tst_levels.moc"

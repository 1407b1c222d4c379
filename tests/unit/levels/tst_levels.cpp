/*
 * Checks how the volume steps, balance and mute turn clicks into engine calls. A fake view keeps
 * the last picture, and FakeMediaControl's list of calls is compared whole, so an extra or missing
 * call fails a row. Volume has seven steps, 1 the loudest and 7 silence; a step's level is rounded
 * to 16 bits and repeated for both channels. The step moves by a click or by following a level set
 * outside, and startup() comes before either. Each test builds its own fakes, so no state passes
 * from row to row.
 */
#include "FakeMediaControl.h"
#include "levels/Balance.h"
#include "levels/Mute.h"
#include "levels/VolumeSteps.h"

#include <QTest>

namespace {

// The volume panel as the volume steps see it: the picture last shown.
class FakeVolumeView final : public levels::VolumeView {
public:
    void showVolumePicture(int picture) override { shown = picture; }
    // No step has picture 0, so a check for 1 to 7 passes only once showVolumePicture() has been
    // called.
    int shown = 0;
};

}  // namespace

// QTest keeps column values as metatypes, so Balance is declared as one, at global scope and ahead
// of the column that uses it.
Q_DECLARE_METATYPE(levels::Balance)

class TestLevels : public QObject {
    Q_OBJECT
private slots:
    // QTest finds a test's rows by the _data suffix and runs the test once for each row, so both
    // names must change together.
    void deviceLevel_data();
    void deviceLevel();
    void volumeSequences_data();
    void volumeSequences();
    void outsideLevels_data();
    void outsideLevels();
    void balance_data();
    void balance();
    void mute_data();
    void mute();
};

void TestLevels::deviceLevel_data()
{
    QTest::addColumn<double>("level");
    // A row value's type must match its column's: 0x00000000 without the u would be an int and be
    // refused.
    QTest::addColumn<uint>("device");

    // The table's own levels, each on both channels.
    const auto& steps = levels::kVolumeSteps;
    QTest::newRow("step 1: full") << steps[0].level << 0xFFFFFFFFu;
    // Five sixths of 65535 is 54612.5, a tie, which goes to the even 54612, 0xD554. Rounding
    // halves up would give 0xD555.
    QTest::newRow("step 2: its half to the even D554") << steps[1].level << 0xD554D554u;
    QTest::newRow("step 3") << steps[2].level << 0xAAAAAAAAu;
    // The table's level has to lie below 32767.5: that exact half rounds to 0x8000, as a row
    // further down shows.
    QTest::newRow("step 4: half") << steps[3].level << 0x7FFF7FFFu;
    QTest::newRow("step 5") << steps[4].level << 0x55555555u;
    QTest::newRow("step 6") << steps[5].level << 0x2AAA2AAAu;
    QTest::newRow("step 7: silence") << steps[6].level << 0x00000000u;
    // Halves go to the even neighbour, up or down.
    QTest::newRow("32767.5 up to 32768") << 32767.5 << 0x80008000u;
    QTest::newRow("1.5 up to 2") << 1.5 << 0x00020002u;
    QTest::newRow("0.5 down to 0") << 0.5 << 0x00000000u;
    QTest::newRow("43690.4 down") << 43690.4 << 0xAAAAAAAAu;
    // 43690 is 0xAAAA. Cutting the fraction off would pass the row before but give 0xAAA9 here.
    QTest::newRow("43689.6 up") << 43689.6 << 0xAAAAAAAAu;
}

void TestLevels::deviceLevel()
{
    QFETCH(double, level);
    QFETCH(uint, device);
    // Only the level varies; the other two members stay 0 in every row.
    const levels::VolumeStep step{0, 0, level};
    QCOMPARE(levels::deviceLevel(step), device);
}

void TestLevels::volumeSequences_data()
{
    // "+" is the louder click, "-" the quieter one, from the startup step.
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<int>("step");
    QTest::addColumn<QStringList>("device");  // every device call, the startup's first

    QTest::newRow("startup") << "" << 4 << QStringList{"volume 7fff7fff"};
    QTest::newRow("+ + + to full") << "+++" << 1
                                   << QStringList{"volume 7fff7fff", "volume aaaaaaaa", "volume d554d554",
                                                  "volume ffffffff"};
    QTest::newRow("- - - to silence") << "---" << 7
                                      << QStringList{"volume 7fff7fff", "volume 55555555", "volume 2aaa2aaa",
                                                     "volume 00000000"};
    // Three clicks reach step 1. The fourth leaves the step alone but still sends ffffffff, hence
    // the repeated entry; step 7 does the same with 00000000.
    QTest::newRow("+ at step 1 stays, - goes to 2")
        << "++++-" << 2 << QStringList{"volume 7fff7fff", "volume aaaaaaaa", "volume d554d554",
                                       "volume ffffffff", "volume ffffffff", "volume d554d554"};
    QTest::newRow("- at step 7 stays, + goes to 6")
        << "-----+" << 6 << QStringList{"volume 7fff7fff", "volume 55555555", "volume 2aaa2aaa", "volume 00000000",
                                        "volume 00000000", "volume 00000000", "volume 2aaa2aaa"};
    QTest::newRow("up and down") << "+-" << 4 << QStringList{"volume 7fff7fff", "volume aaaaaaaa", "volume 7fff7fff"};
}

void TestLevels::volumeSequences()
{
    QFETCH(QString, clicks);
    QFETCH(int, step);
    QFETCH(QStringList, device);

    FakeVolumeView view;
    FakeMediaControl media;
    levels::VolumeSteps steps(view, media);
    steps.startup();
    QCOMPARE(view.shown, 4);
    for (const QChar c : clicks) {
        if (c == '+')
            steps.louder();
        else
            steps.quieter();
        // After any click the picture shown is the current step's.
        QCOMPARE(view.shown, steps.step());
    }
    QCOMPARE(steps.step(), step);
    QCOMPARE(view.shown, step);
    QCOMPARE(media.calls, device);
}

void TestLevels::outsideLevels_data()
{
    // A level from the mixer after the startup step, then one click: the step shown after
    // the level, and the device call of the click.
    QTest::addColumn<uint>("level");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QChar>("click");
    QTest::addColumn<QString>("device");

    // 0xBA9F is 47775, which is 0.9 cubed of 65535. Step 3 (43690) is 4085 away and step 2 (54612)
    // is 6837 away, so the nearer 3 is shown.
    QTest::newRow("90 %: 3, + to 2") << 0xBA9FBA9Fu << 3 << QChar('+') << "volume d554d554";
    QTest::newRow("50 %: 6, - to silence") << 0x20002000u << 6 << QChar('-') << "volume 00000000";
    QTest::newRow("full: 1, - to 2") << 0xFFFFFFFFu << 1 << QChar('-') << "volume d554d554";
    QTest::newRow("silent: 7, + to 6") << 0x00000000u << 7 << QChar('+') << "volume 2aaa2aaa";
    QTest::newRow("step 5's own, + to 4") << 0x55555555u << 5 << QChar('+') << "volume 7fff7fff";
    // The channels are 40958 and 24576, with a mean of 32767, step 4. Taken alone, the first is
    // nearest to step 3 and the second to step 5, so reading one channel would fail.
    QTest::newRow("channels apart: their mean, 4") << 0x9FFE6000u << 4 << QChar('-') << "volume 55555555";
}

// The level the stream was given is not sent back: only the click's is.
void TestLevels::outsideLevels()
{
    QFETCH(uint, level);
    QFETCH(int, shown);
    QFETCH(QChar, click);
    QFETCH(QString, device);

    FakeVolumeView view;
    FakeMediaControl media;
    levels::VolumeSteps steps(view, media);
    steps.startup();
    steps.followOutside();
    QCOMPARE(view.shown, 4);  // nothing from outside yet
    // Set once and left as it is, so the second followOutside() below meets a change already
    // followed.
    media.outside = {1, level};
    steps.followOutside();
    QCOMPARE(steps.step(), shown);
    QCOMPARE(view.shown, shown);
    QCOMPARE(media.calls, QStringList{"volume 7fff7fff"});
    // Overwrites the picture with a value no step has, so even showing the same step again would
    // be noticed.
    view.shown = 0;
    steps.followOutside();  // the same change again shows nothing new
    QCOMPARE(view.shown, 0);
    // The click counts from the followed step, not from the startup one: after 0xBA9F, + goes from
    // 3 to 2.
    if (click == '+')
        steps.louder();
    else
        steps.quieter();
    QCOMPARE(media.calls, (QStringList{"volume 7fff7fff", device}));
}

void TestLevels::balance_data()
{
    QTest::addColumn<levels::Balance>("balance");
    QTest::addColumn<QString>("call");
    // The engine takes balance as hundredths of a dB off the other channel, so 10000 puts the left
    // one 100 dB down.
    QTest::newRow("right channel only") << levels::Balance::Right << "balance 10000";
    QTest::newRow("centre") << levels::Balance::Centre << "balance 0";
    QTest::newRow("left channel only") << levels::Balance::Left << "balance -10000";
}

void TestLevels::balance()
{
    QFETCH(levels::Balance, balance);
    QFETCH(QString, call);
    FakeMediaControl media;
    levels::setBalance(media, balance);
    QCOMPARE(media.calls, QStringList{call});
    // The same balance again (a second click) reaches the engine again.
    levels::setBalance(media, balance);
    QCOMPARE(media.calls, (QStringList{call, call}));
}

void TestLevels::mute_data()
{
    QTest::addColumn<int>("clicks");
    QTest::addColumn<bool>("muted");
    QTest::addColumn<QStringList>("calls");
    // Creating a Mute must send nothing; the first call comes with the first toggle.
    QTest::newRow("never: sound, engine untouched") << 0 << false << QStringList{};
    QTest::newRow("once: muted") << 1 << true << QStringList{"mute on"};
    QTest::newRow("twice: sound again") << 2 << false << QStringList{"mute on", "mute off"};
    QTest::newRow("three times: muted") << 3 << true << QStringList{"mute on", "mute off", "mute on"};
}

void TestLevels::mute()
{
    QFETCH(int, clicks);
    QFETCH(bool, muted);
    QFETCH(QStringList, calls);
    FakeMediaControl media;
    levels::Mute mute(media);
    for (int i = 0; i < clicks; ++i)
        mute.toggle();
    QCOMPARE(mute.isMuted(), muted);
    QCOMPARE(media.calls, calls);
}

// The Q_OBJECT class is defined in this source file, so moc's output has to be included after it.
QTEST_MAIN(TestLevels)
#include "tst_levels.moc"

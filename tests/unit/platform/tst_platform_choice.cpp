// The platform the player asks Qt for: the user's choice stands, a Wayland display is
// taken only where it can show the window translucent, X where it cannot, and the
// display is asked only when its answer decides something.
#include "windowing/PlatformChoice.h"

#include <QTest>

namespace {

int probes = 0;
bool probeAnswer = false;

bool countedProbe()
{
    ++probes;
    return probeAnswer;
}

}  // namespace

class PlatformChoiceTest : public QObject {
    Q_OBJECT

private slots:
    void choice_data()
    {
        QTest::addColumn<bool>("given");
        QTest::addColumn<bool>("wayland");
        QTest::addColumn<bool>("x11");
        QTest::addColumn<bool>("translucent");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<int>("expectedProbes");
        // given, WAYLAND_DISPLAY, DISPLAY, translucent, QT_QPA_PLATFORM, probes
        QTest::newRow("user's platform, Wayland without alpha") << true << true << true << false << QByteArray() << 0;
        QTest::newRow("user's platform, Wayland with alpha") << true << true << true << true << QByteArray() << 0;
        QTest::newRow("X only") << false << false << true << false << QByteArray() << 0;
        QTest::newRow("no display at all") << false << false << false << true << QByteArray() << 0;
        QTest::newRow("Wayland with alpha and X") << false << true << true << true << QByteArray("wayland;xcb") << 1;
        QTest::newRow("Wayland with alpha, no X") << false << true << false << true << QByteArray("wayland") << 1;
        QTest::newRow("Wayland without alpha, X there") << false << true << true << false << QByteArray("xcb") << 1;
        QTest::newRow("Wayland without alpha, no X") << false << true << false << false << QByteArray() << 1;
    }

    void choice()
    {
        QFETCH(bool, given);
        QFETCH(bool, wayland);
        QFETCH(bool, x11);
        QFETCH(bool, translucent);
        QFETCH(QByteArray, expected);
        QFETCH(int, expectedProbes);
        probes = 0;
        probeAnswer = translucent;
        const platform::DisplayEnvironment environment{
            .platformGiven = given, .waylandDisplay = wayland, .x11Display = x11};
        QCOMPARE(platform::choosePlatform(environment, &countedProbe), expected);
        QCOMPARE(probes, expectedProbes);
    }
};

QTEST_GUILESS_MAIN(PlatformChoiceTest)
#include "tst_platform_choice.moc"

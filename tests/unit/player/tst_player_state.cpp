// PlayerState at program start, and fields with no value yet.
#include "player/PlayerState.h"

#include <QTest>

class PlayerStateTest : public QObject {
    Q_OBJECT

private slots:
    // No value counts as 0 in arithmetic and comparisons, and as the empty text.
    void noValueCountsAsZeroAndEmptyText()
    {
        PlayerState s;
        QVERIFY(!s.muteCount.hasValue());
        QCOMPARE(s.muteCount + 1, 1);       // the Mute counter's first step
        QVERIFY(s.knobHeld != 1);           // a knob never held
        QVERIFY(s.balanceChoice != 1 && s.balanceChoice != 2 && s.balanceChoice != 3);
        QCOMPARE(s.volStep * 2, 0);
        QCOMPARE(QString("&h") + s.volHex + s.volHex, QString("&h"));
        QCOMPARE(s.durSecText.value(), QString());
    }

    // Once written, a field keeps its value and its kind.
    void writtenValuesStay()
    {
        PlayerState s;
        s.volStep = 4;
        s.volHex = "7FFF";
        s.muteCount = 0;
        s.grabX = 9.0f / 15;
        QVERIFY(s.muteCount.hasValue());
        QCOMPARE(s.muteCount.value(), 0);
        QCOMPARE(int(s.volStep), 4);
        QCOMPARE(QString("&h") + s.volHex + s.volHex, QString("&h7FFF7FFF"));
        QCOMPARE(s.grabX.value(), 0.6f);
        s.volStep = int16_t(s.volStep - 1);
        QCOMPARE(int(s.volStep), 3);
    }

    void moduleValuesStartEmpty()
    {
        const PlayerState s;
        QCOMPARE(s.pressedButton, int16_t(0));
        QVERIFY(s.fileName.isEmpty());
        QVERIFY(!s.volStep.hasValue() && !s.durTotal.hasValue() && !s.knobOffset.hasValue());
    }
};

QTEST_MAIN(PlayerStateTest)
#include "tst_player_state.moc"

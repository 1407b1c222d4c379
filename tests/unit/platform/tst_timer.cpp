// Timer controls: the 15 ms floor, intervals of 0, ticks that never queue up, and ticks
// planned by the handler.
#include "controls/Timer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QThread>

#include <vector>

class TimerTest : public QObject {
    Q_OBJECT

private:
    // Tick times (ms from the start) of `timer` over `ms` of running event loop.
    static std::vector<qint64> ticksOver(platform::Timer& timer, int ms, const std::function<void()>& onTick = {})
    {
        std::vector<qint64> ticks;
        QElapsedTimer clock;
        clock.start();
        timer.events.timer = [&] {
            ticks.push_back(clock.elapsed());
            if (onTick)
                onTick();
        };
        // A plain event loop, as the program runs one (qWait would sleep in 10 ms steps).
        QEventLoop loop;
        QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
        timer.events.timer = nullptr;
        return ticks;
    }

private slots:
    void intervalsBelowTheFloorTickAtTheFloor_data()
    {
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("period");
        QTest::newRow("1 ms") << 1 << 15;
        QTest::newRow("14 ms") << 14 << 15;
        QTest::newRow("15 ms") << 15 << 15;
        QTest::newRow("60 ms") << 60 << 60;
    }

    void intervalsBelowTheFloorTickAtTheFloor()
    {
        QFETCH(int, interval);
        QFETCH(int, period);
        QObject owner;
        platform::Timer timer(owner, interval, true);
        QCOMPARE(timer.period(), period);
        const std::vector<qint64> ticks = ticksOver(timer, 600);
        // A 1 ms timer would tick ~600 times; one held to the floor ticks 600 / 15 = 40.
        const int expected = 600 / period;
        QVERIFY2(int(ticks.size()) <= expected + 1, qPrintable(QString::number(ticks.size())));
        QVERIFY2(int(ticks.size()) >= expected / 4,
                 qPrintable(QString::number(ticks.size())));  // a busy machine delays ticks
        // Ticks keep their schedule: tick n never comes before n periods have passed.
        for (std::size_t i = 0; i < ticks.size(); ++i)
            QVERIFY2(ticks[i] >= qint64(i + 1) * period - 3, qPrintable(QString::number(ticks[i])));
    }

    void zeroIntervalOrDisabledDoesNotTick_data()
    {
        QTest::addColumn<int>("interval");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("interval 0, enabled") << 0 << true;
        QTest::newRow("interval 1, disabled") << 1 << false;
    }

    void zeroIntervalOrDisabledDoesNotTick()
    {
        QFETCH(int, interval);
        QFETCH(bool, enabled);
        QObject owner;
        platform::Timer timer(owner, interval, enabled);
        QCOMPARE(timer.period(), 0);
        QVERIFY(ticksOver(timer, 100).empty());
    }

    void settingAnIntervalStartsAndDisablingStops()
    {
        QObject owner;
        platform::Timer timer(owner, 0, true);
        timer.setInterval(1);  // what the first Play does to the elapsed readout's timer
        QVERIFY(!ticksOver(timer, 100).empty());
        timer.setEnabled(false);
        QVERIFY(ticksOver(timer, 100).empty());
        timer.setEnabled(true);
        QVERIFY(!ticksOver(timer, 100).empty());
    }

    // A handler that runs for 200 ms lets 13 periods of a 15 ms timer pass; afterwards
    // at most one tick comes at once, then the normal period again.
    void ticksDoNotQueueUp()
    {
        QObject owner;
        platform::Timer timer(owner, 1, true);
        bool blocked = false;
        const std::vector<qint64> ticks = ticksOver(timer, 500, [&] {
            if (!blocked) {
                blocked = true;
                QThread::msleep(200);
            }
        });
        QVERIFY(ticks.size() >= 4);
        // A queue would deliver the missed ticks back to back; one late tick followed by an
        // on-time one is jitter. So no three ticks may fall within one period.
        for (std::size_t i = 2; i < ticks.size(); ++i)
            QVERIFY2(
                ticks[i] - ticks[i - 2] >= 10,
                qPrintable(QString("ticks %1 and %2: %3 ms apart").arg(i - 2).arg(i).arg(ticks[i] - ticks[i - 2])));
        // 500 ms with 200 ms blocked leave room for about 300 / 15 = 20 ticks, not 33.
        QVERIFY2(ticks.size() <= 23, qPrintable(QString::number(ticks.size())));
    }

    // A handler that plans its next tick gets that one tick and no regular ones; holding
    // the ticks stops them until a wake; a timer that is off stays off whatever is planned.
    void plannedTicks()
    {
        QObject owner;
        platform::Timer timer(owner, 1, true);
        int planned = 0;
        std::vector<qint64> ticks = ticksOver(timer, 300, [&] {
            if (planned++ == 0)
                timer.tickOnceIn(100);
            else
                timer.holdTicks();
        });
        QCOMPARE(ticks.size(), std::size_t(2));  // the regular first one, then the planned one
        QVERIFY2(ticks[1] - ticks[0] >= 98, qPrintable(QString::number(ticks[1] - ticks[0])));
        QVERIFY(ticksOver(timer, 100).empty());  // held

        timer.wake();
        QCOMPARE(ticksOver(timer, 100, [&] { timer.holdTicks(); }).size(), std::size_t(1));

        timer.setEnabled(false);
        timer.tickOnceIn(1);
        timer.wake();
        QVERIFY(ticksOver(timer, 100).empty());
    }

    // Waking again and again (a drag seeks at every pointer move) must not put the next
    // tick off: the ticks keep coming at their period.
    void wakingOftenDoesNotPutTicksOff()
    {
        QObject owner;
        platform::Timer timer(owner, 1, true);
        QTimer waker;
        waker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&waker, &QTimer::timeout, [&] { timer.wake(); });
        waker.start(5);
        const std::vector<qint64> ticks = ticksOver(timer, 300);
        // Restarting every 5 ms would leave a 15 ms timer no tick at all.
        QVERIFY2(ticks.size() >= 5, qPrintable(QString::number(ticks.size())));
    }
};

QTEST_MAIN(TimerTest)
#include "tst_timer.moc"

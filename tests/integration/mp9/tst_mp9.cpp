// The mp9 facade: the player's dispatch ids reach the engine with the effects the player
// relies on. Sound checks play to a private null sink and record its monitor.
#include "PrivatePulse.h"
#include "Recorder.h"
#include "Signal.h"

#include "playback/Mp9.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <thread>

using playback::Mp9;
namespace dispid = playback::dispid;

namespace {

// An unset variable yields an empty prefix, so the path becomes "/" plus the name and the copies
// and loads that need a real fixture fail.
QString fixture(const char* name)
{
    return QString::fromLocal8Bit(qgetenv("CORVANTA_FIXTURES")) + "/" + name;
}

// Lets the cases that only check positions, durations and errors run without a sound server;
// levelsAreHeard alone builds its Mp9 with the default options.
engine::EngineOptions silent()
{
    engine::EngineOptions o;
    o.output = engine::EngineOptions::Output::Silent;
    return o;
}

constexpr int kTrue = -1;  // how the player passes true
constexpr int kFalse = 0;

}  // namespace

// Each slot builds its own Mp9, so no playback state passes between cases. A slot whose name ends
// in _data supplies the rows for the slot it is named after.
class TestMp9 : public QObject {
    Q_OBJECT

private slots:
    // The player reads the duration right after the file-name put; the path may hold any
    // characters the file system takes.
    void durationRightAfterTheFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("ascii") << "song.mp3";
        QTest::newRow("spaces and umlaut") << "a b ü.mp3";
        QTest::newRow("cjk") << "歌曲 テスト.mp3";
    }
    // No wait stands between the put and the get: the case fails if the file is still loading when
    // the put returns.
    void durationRightAfterTheFileName()
    {
        QFETCH(QString, name);
        // Declared before the Mp9, so the facade is destroyed first and the directory is removed
        // after it.
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QVERIFY(QFile::copy(fixture("vbr-noxing.mp3"), path));
        Mp9 mp9(silent());
        mp9.put(dispid::kFileName, path);
        const double duration = mp9.get(dispid::kDuration).toDouble();
        QVERIFY2(duration > 8.0 && duration < 8.1, qPrintable(QString::number(duration)));
        QCOMPARE(mp9.errorText(), QString());
        // An empty name unloads the file, which takes the duration back to 0.
        mp9.put(dispid::kFileName, QString());
        QCOMPARE(mp9.get(dispid::kDuration).toDouble(), 0.0);
    }

    void transportIds()
    {
        Mp9 mp9(silent());
        mp9.put(dispid::kFileName, fixture("cbr.mp3"));
        mp9.call(dispid::kStop);
        QCOMPARE(mp9.get(dispid::kPosition).toDouble(), 0.0);
        mp9.call(dispid::kPlay);
        QTRY_VERIFY(mp9.get(dispid::kPosition).toDouble() > 0.2);
        mp9.call(dispid::kPause);
        // Gives the pause time to take effect before the reference position is read; a position
        // still moving would fail the comparison 150 ms later.
        QTest::qWait(50);
        const double paused = mp9.get(dispid::kPosition).toDouble();
        QTest::qWait(150);
        QCOMPARE(mp9.get(dispid::kPosition).toDouble(), paused);
        mp9.put(dispid::kPosition, 5.5);
        QCOMPARE(mp9.get(dispid::kPosition).toDouble(), 5.5);
        // 8.0 * 275 / 240 is about 9.17 s, beyond the 8 s file, so the position must be held at
        // the duration.
        mp9.put(dispid::kPosition, 8.0 * 275 / 240);  // a knob dragged past the end
        QCOMPARE(mp9.get(dispid::kPosition).toDouble(), 8.0);
        mp9.call(dispid::kStop);
        mp9.put(dispid::kPosition, 0.0);
        QCOMPARE(mp9.get(dispid::kPosition).toDouble(), 0.0);
        // Ids of another kind do nothing.
        QVERIFY(!mp9.get(dispid::kPlay).isValid());
        mp9.put(dispid::kDuration, 3.0);
        QCOMPARE(mp9.get(dispid::kDuration).toDouble(), 8.0);
    }

    void badFileSaysWhy()
    {
        Mp9 mp9(silent());
        mp9.put(dispid::kFileName, fixture("no-such-file.mp3"));
        QCOMPARE(mp9.get(dispid::kDuration).toDouble(), 0.0);
        QCOMPARE(mp9.errorText(), QString("file not found"));
        // The same object takes a second bad file, so its error text must replace the first one.
        mp9.put(dispid::kFileName, fixture("wav.mp3"));
        QCOMPARE(mp9.errorText(), QString("not an MP3 file"));
        mp9.call(dispid::kPlay);
        QTest::qWait(100);
        QCOMPARE(mp9.get(dispid::kPosition).toDouble(), 0.0);
    }

    // The startup values (both true): the end stops and returns to 0; 1018 false keeps
    // the position at the end.
    void settingsAtTheEnd_data()
    {
        QTest::addColumn<int>("rewind");
        QTest::addColumn<double>("after");
        QTest::newRow("1018 true") << kTrue << 0.0;
        QTest::newRow("1018 false") << kFalse << 8.0;
    }
    void settingsAtTheEnd()
    {
        QFETCH(int, rewind);
        QFETCH(double, after);
        Mp9 mp9(silent());
        // Both settings go in before the file name, so they must also survive the load.
        mp9.put(dispid::kSetting1018, rewind);
        mp9.put(dispid::kSetting1017, kTrue);
        mp9.put(dispid::kFileName, fixture("cbr.mp3"));
        mp9.put(dispid::kPosition, 7.8);
        mp9.call(dispid::kPlay);
        // Shows that playback really began before the end is awaited; otherwise a Stopped state
        // from before the play could satisfy the next check at once.
        QTRY_VERIFY(mp9.get(dispid::kPosition).toDouble() > 7.85);
        QTRY_COMPARE_WITH_TIMEOUT(mp9.engine().state(), engine::PlayState::Stopped, 3000);
        QCOMPARE(mp9.get(dispid::kPosition).toDouble(), after);
    }

    // Balance, mute and the device volume through the facade, heard on a null sink.
    void levelsAreHeard()
    {
        // Declared first so that the server outlives the Mp9 and the recorder that use it.
        enginetest::PrivatePulse pulse;
        QVERIFY(pulse.start());
        // Must come before the Mp9 is built, so that its connection goes to the private server.
        qputenv("PULSE_SERVER", pulse.address().c_str());
        Mp9 mp9;
        // Each 16-bit half carries one channel's level, here 0x7FFF = 32767, about half of 65535.
        // It is set before the load, so the stream opened later must pick it up.
        mp9.setDeviceVolume(0x7FFF7FFF);
        mp9.put(dispid::kFileName, fixture("lr.mp3"));
        QCOMPARE(mp9.engine().sink(), engine::SinkKind::Pulse);
        enginetest::Recorder rec(pulse.address());
        mp9.call(dispid::kPlay);
        QTRY_VERIFY(mp9.get(dispid::kPosition).toDouble() > 0.3);
        QVERIFY(QString::fromStdString(pulse.pactl({"list", "sink-inputs"})).contains("32767 /  50%"));

        // Measures a fresh 200 ms window that starts 100 ms after the frames recorded so far,
        // which leaves out the transition after a change. The wait for it is capped at about 5 s.
        auto measure = [&](int channel, double hz) {
            const size_t from = rec.frames() + enginetest::Recorder::kRate / 10;
            const size_t to = from + enginetest::Recorder::kRate / 5;
            for (int i = 0; i < 500 && rec.frames() <= to; ++i)
                QTest::qWait(10);
            return enginetest::toneDb(rec.samples(), channel, from, to, hz, enginetest::Recorder::kRate);
        };
        const double left = measure(0, 440);
        // PulseAudio's volume scale is cubic: half volume gives an amplitude of 0.5^3 = 0.125, and
        // 20 * log10(0.125) = -18.06 dB, added to the tone's level at full volume.
        QVERIFY2(std::abs(left - (-9.3 - 18.06)) < 0.5, qPrintable(QString::number(left)));
        mp9.put(dispid::kBalance, 10000);  // the left channel silent
        QVERIFY(measure(0, 440) < -90);
        // The left reading serves as reference for the right because both tones have the same
        // level in the file.
        QVERIFY(std::abs(measure(1, 1000) - left) < 0.5);
        mp9.put(dispid::kBalance, 0);
        mp9.put(dispid::kMute, kTrue);
        QVERIFY(measure(1, 1000) < -90);
        mp9.put(dispid::kMute, kFalse);
        QVERIFY(std::abs(measure(0, 440) - left) < 0.5);
        mp9.call(dispid::kStop);
        rec.stop();
    }

    void destroyedWhilePlaying()
    {
        auto mp9 = std::make_unique<Mp9>(silent());
        mp9->put(dispid::kFileName, fixture("cbr.mp3"));
        mp9->call(dispid::kPlay);
        QTRY_VERIFY(mp9->position() > 0.05);
        // Destroys the facade in mid-playback; the case passes if this returns without a crash or
        // a hang.
        mp9.reset();
    }
};

QTEST_GUILESS_MAIN(TestMp9)
#include "tst_mp9.moc"

// The media control over the engine: each of its calls reaches the engine with the effect
// the player relies on. Sound checks play to a private null sink and record its monitor.
#include "PrivatePulse.h"
#include "Recorder.h"
#include "Signal.h"

#include "media/MediaEngine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cstdlib>
#include <functional>
#include <thread>

using media::MediaEngine;

namespace {

QString fixture(const char* name)
{
    return QString::fromLocal8Bit(qgetenv("CORVANTA_FIXTURES")) + "/" + name;
}

engine::EngineOptions silent()
{
    engine::EngineOptions o;
    o.output = engine::EngineOptions::Output::Silent;
    return o;
}

}  // namespace

class TestMediaEngine : public QObject {
    Q_OBJECT

private slots:
    // The load returns at once; the duration is there once the engine says the file is
    // loaded. The path may hold any characters the file system takes.
    void durationOnceLoaded_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("ascii") << "song.mp3";
        QTest::newRow("spaces and umlaut") << "a b ü.mp3";
        QTest::newRow("cjk") << "歌曲 テスト.mp3";
    }
    void durationOnceLoaded()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QVERIFY(QFile::copy(fixture("vbr-noxing.mp3"), path));
        MediaEngine media(silent());
        media.load(path);
        QTRY_COMPARE(media.loadState(), media::LoadState::Loaded);
        const double duration = media.duration();
        QVERIFY2(duration > 8.0 && duration < 8.1, qPrintable(QString::number(duration)));
        QCOMPARE(media.errorText(), QString());
        media.load(QString());
        QTRY_VERIFY(media.loadState() != media::LoadState::Opening);
        QCOMPARE(media.duration(), 0.0);
    }

    // The engine tells its news on the UI thread when what the window shows of it changes
    // (the load done, playing, stopped at the end of the file, a file refused) and is quiet
    // while nothing does.
    void newsOnChanges()
    {
        MediaEngine media(silent());
        int news = 0;
        bool onUiThread = true;
        media.watchNews([&] {
            ++news;
            onUiThread = onUiThread && QThread::currentThread() == qApp->thread();
        });
        struct Step {
            const char* what;
            std::function<void()> act;
            std::function<bool()> done;
        };
        const Step steps[] = {
            {"the load done", [&] { media.load(fixture("cbr.mp3")); },
             [&] { return media.loadState() == media::LoadState::Loaded; }},
            {"playing", [&] { media.play(); }, [&] { return media.playing(); }},
            {"stopped at the end", [&] { media.seek(media.duration() - 0.2); }, [&] { return !media.playing(); }},
            {"a file refused", [&] { media.load(fixture("missing.mp3")); },
             [&] { return media.loadState() == media::LoadState::Refused; }},
        };
        for (const Step& step : steps) {
            const int before = news;
            step.act();
            QTRY_VERIFY2(step.done() && news > before, step.what);
        }
        QVERIFY(onUiThread);
        const int settled = news;
        QTest::qWait(300);
        QCOMPARE(news, settled);
    }

    void transport()
    {
        MediaEngine media(silent());
        media.load(fixture("cbr.mp3"));
        media.stop();
        QCOMPARE(media.position(), 0.0);
        media.play();
        QTRY_VERIFY(media.position() > 0.2);
        media.pause();
        QVERIFY(media.engine().sync());  // the pause has reached the engine's thread
        const double paused = media.position();
        QTest::qWait(150);
        QCOMPARE(media.position(), paused);
        media.seek(5.5);
        QCOMPARE(media.position(), 5.5);
        media.seek(8.0 * 275 / 240);  // a knob dragged past the end
        QCOMPARE(media.position(), 8.0);
        media.stop();
        media.seek(0.0);
        QCOMPARE(media.position(), 0.0);
    }

    // Each command is read back at once as the state it leaves, before the engine's
    // thread has carried it out, and the engine's own report takes over once it has: a
    // Pause right after a Play pauses what that Play started. Steps: a command and the
    // state read right after it; "sync" waits for the engine first.
    void statusFollowsEachCommand_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("play, pause, play")
            << QStringList{"load cbr.mp3=Stopped", "play=Playing", "pause=Paused", "play=Playing", "sync=Playing"};
        QTest::newRow("pause, play while playing")
            << QStringList{"load cbr.mp3=Stopped", "play=Playing", "sync=Playing", "pause=Paused",
                           "play=Playing",         "pause=Paused", "sync=Paused"};
        QTest::newRow("stop after play") << QStringList{"load cbr.mp3=Stopped", "sync=Stopped", "play=Playing",
                                                        "stop=Stopped", "sync=Stopped"};
        QTest::newRow("pause while stopped")
            << QStringList{"load cbr.mp3=Stopped", "sync=Stopped", "pause=Stopped", "sync=Stopped"};
        QTest::newRow("play without a file") << QStringList{"play=Stopped", "sync=Stopped"};
        QTest::newRow("play of a file that is refused")
            << QStringList{"load no-such-file.mp3=Stopped", "play=Playing", "sync=Stopped"};
    }
    void statusFollowsEachCommand()
    {
        QFETCH(QStringList, steps);
        using media::PlayStatus;
        const QHash<QString, PlayStatus> kStatus{
            {"Stopped", PlayStatus::Stopped}, {"Playing", PlayStatus::Playing}, {"Paused", PlayStatus::Paused}};
        MediaEngine media(silent());
        for (const QString& step : steps) {
            const QString command = step.section('=', 0, 0);
            if (command.startsWith("load "))
                media.load(fixture(qPrintable(command.mid(5))));
            else if (command == "play")
                media.play();
            else if (command == "pause")
                media.pause();
            else if (command == "stop")
                media.stop();
            else if (command == "sync")
                QVERIFY(media.engine().sync());
            QVERIFY2(media.playStatus() == kStatus.value(step.section('=', 1)), qPrintable("after " + command));
        }
    }

    void badFileSaysWhy()
    {
        MediaEngine media(silent());
        media.load(fixture("no-such-file.mp3"));
        QTRY_COMPARE(media.loadState(), media::LoadState::Refused);
        QCOMPARE(media.duration(), 0.0);
        QCOMPARE(media.errorText(), QString("file not found"));
        media.load(fixture("wav.mp3"));
        QTRY_COMPARE(media.loadState(), media::LoadState::Refused);
        QCOMPARE(media.errorText(), QString("not an MP3 file"));
        media.play();
        QVERIFY(media.engine().sync());
        QCOMPARE(media.engine().state(), engine::PlayState::NoFile);  // nothing to play
        QCOMPARE(media.position(), 0.0);
    }

    // The startup values (both true): the end stops and returns to 0; without rewinding
    // the position stays at the end.
    void settingsAtTheEnd_data()
    {
        QTest::addColumn<bool>("rewind");
        QTest::addColumn<double>("after");
        QTest::newRow("rewind at the end") << true << 0.0;
        QTest::newRow("stay at the end") << false << 8.0;
    }
    void settingsAtTheEnd()
    {
        QFETCH(bool, rewind);
        QFETCH(double, after);
        MediaEngine media(silent());
        media.setRewindAtEnd(rewind);
        media.setStopAtEnd(true);
        media.load(fixture("cbr.mp3"));
        media.seek(7.8);
        media.play();
        QTRY_VERIFY(media.position() > 7.85);
        QTRY_COMPARE_WITH_TIMEOUT(media.engine().state(), engine::PlayState::Stopped, 3000);
        QCOMPARE(media.position(), after);
    }

    // Balance, mute and the device volume, heard on a null sink.
    void levelsAreHeard()
    {
        enginetest::PrivatePulse pulse;
        QVERIFY(pulse.start());
        qputenv("PULSE_SERVER", pulse.address().c_str());
        MediaEngine media;
        media.setDeviceVolume(0x7FFF7FFF);
        media.load(fixture("lr.mp3"));
        QTRY_COMPARE(media.loadState(), media::LoadState::Loaded);
        QCOMPARE(media.engine().sink(), engine::SinkKind::Pulse);
        enginetest::Recorder rec(pulse.address());
        media.play();
        QTRY_VERIFY(media.position() > 0.3);
        QVERIFY(QString::fromStdString(pulse.pactl({"list", "sink-inputs"})).contains("52016 /  79%"));

        auto measure = [&](int channel, double hz) {
            const size_t from = rec.frames() + enginetest::Recorder::kRate / 10;
            const size_t to = from + enginetest::Recorder::kRate / 5;
            for (int i = 0; i < 500 && rec.frames() <= to; ++i)
                QTest::qWait(10);
            return enginetest::toneDb(rec.samples(), channel, from, to, hz, enginetest::Recorder::kRate);
        };
        const double left = measure(0, 440);
        QVERIFY2(std::abs(left - (-9.3 - 6.02)) < 0.5, qPrintable(QString::number(left)));
        media.setBalance(10000);  // the left channel silent
        QVERIFY(measure(0, 440) < -90);
        QVERIFY(std::abs(measure(1, 1000) - left) < 0.5);
        media.setBalance(0);
        media.setMute(true);
        QVERIFY(measure(1, 1000) < -90);
        media.setMute(false);
        QVERIFY(std::abs(measure(0, 440) - left) < 0.5);
        media.stop();
        rec.stop();
    }

    void destroyedWhilePlaying()
    {
        auto media = std::make_unique<MediaEngine>(silent());
        media->load(fixture("cbr.mp3"));
        media->play();
        QTRY_VERIFY(media->position() > 0.05);
        media.reset();
    }
};

QTEST_GUILESS_MAIN(TestMediaEngine)
#include "tst_media_engine.moc"

#include "desktop/MprisService.h"

#include <QDBusObjectPath>
#include <QStringList>
#include <QTest>

namespace {

// The window's commands as calls noted in order; the volume step moves as the window's
// does (1 full .. 7 silent, held at the ends).
class FakeWindow : public desktop::PlayerControl {
public:
    void openFile(const QString& path) override
    {
        calls << "open " + path;
        file = path;
    }
    void play() override { calls << "play"; }
    void pause() override { calls << "pause"; }
    void stop() override { calls << "stop"; }
    void seekTo(double seconds) override { calls << QStringLiteral("seek %1").arg(seconds); }
    void volumeLouder() override
    {
        calls << "+";
        step = std::max(1, step - 1);
    }
    void volumeQuieter() override
    {
        calls << "-";
        step = std::min(7, step + 1);
    }
    int volumeStep() const override { return step; }
    QString loadedFile() const override { return file; }
    void showWindow() override { calls << "show"; }
    void quit() override { calls << "quit"; }
    void watchState(std::function<void()> look) override { watch = std::move(look); }

    QStringList calls;
    QString file;
    std::function<void()> watch;  // what the window would run at every title tick
    int step = 4;
};

QString fixture(const char* name)
{
    return QStringLiteral(CORVANTA_FIXTURES "/") + QLatin1String(name);
}

engine::EngineOptions silent()
{
    engine::EngineOptions options;
    options.output = engine::EngineOptions::Output::Silent;
    return options;
}

// The service over a fake window and a real engine (silent clock) that has `file` open.
struct Service {
    explicit Service(const QString& file = {})
    {
        if (!file.isEmpty()) {
            engine.open(file.toStdString());
            engine.sync();
            window.file = file;
        }
    }
    FakeWindow window;
    engine::Engine engine{silent()};
    desktop::MprisService mpris{window, engine};
};

}  // namespace

class TestMprisService : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(QFileInfo::exists(fixture("cbr.mp3"))); }

    // The volume goes to the nearest of the seven steps, one "+" or "-" at a time as the
    // buttons do, and reads back as that step's value.
    void volume_data()
    {
        QTest::addColumn<double>("set");
        QTest::addColumn<QStringList>("presses");
        QTest::addColumn<int>("step");
        QTest::newRow("full") << 1.0 << QStringList{"+", "+", "+"} << 1;
        QTest::newRow("silent") << 0.0 << QStringList{"-", "-", "-"} << 7;
        QTest::newRow("0.6 is nearest step 3") << 0.6 << QStringList{"+"} << 3;
        QTest::newRow("0.45 is nearest step 4") << 0.45 << QStringList{} << 4;
        QTest::newRow("above 1 is full") << 3.0 << QStringList{"+", "+", "+"} << 1;
        QTest::newRow("below 0 is silent") << -0.5 << QStringList{"-", "-", "-"} << 7;
    }

    void volume()
    {
        QFETCH(double, set);
        QFETCH(QStringList, presses);
        QFETCH(int, step);
        Service s;
        QCOMPARE(s.mpris.volume(), 0.5);  // the startup step 4
        s.mpris.setVolume(set);
        QCOMPARE(s.window.calls, presses);
        QCOMPARE(s.window.step, step);
        QCOMPARE(s.mpris.volume(), (7 - step) / 6.0);
    }

    // Seek by an offset from the position: held at 0 below the start; past the end there
    // is no next track, so the player stops; without a file nothing happens.
    void seekBy_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<qlonglong>("offset");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("forward") << true << 3000000LL << QStringList{"seek 3"};
        QTest::newRow("before the start") << true << -5000000LL << QStringList{"seek 0"};
        QTest::newRow("past the end") << true << 60000000LL << QStringList{"stop"};
        QTest::newRow("no file") << false << 3000000LL << QStringList{};
    }

    void seekBy()
    {
        QFETCH(bool, loaded);
        QFETCH(qlonglong, offset);
        QFETCH(QStringList, calls);
        Service s(loaded ? fixture("cbr.mp3") : QString());
        s.mpris.seekBy(offset);
        QCOMPARE(s.window.calls, calls);
    }

    // SetPosition only for the track shown and inside it.
    void setPosition()
    {
        Service s(fixture("cbr.mp3"));
        const QString track = s.mpris.metadata().value("mpris:trackid").value<QDBusObjectPath>().path();
        QVERIFY(track.startsWith("/org/mpris/MediaPlayer2/corvanta/track/"));
        s.mpris.setPosition("/org/mpris/MediaPlayer2/corvanta/track/999", 2000000);
        s.mpris.setPosition(track, -1);
        s.mpris.setPosition(track, 60000000);
        QCOMPARE(s.window.calls, QStringList{});
        s.mpris.setPosition(track, 2500000);
        QCOMPARE(s.window.calls, QStringList{"seek 2.5"});
    }

    // The metadata of the loaded file: its length from the engine, its URL, the file name
    // for a title when it has no tag; a new file is a new track id. Nothing loaded: the
    // "no track" id alone.
    void metadata()
    {
        Service s(fixture("cbr.mp3"));
        const QVariantMap first = s.mpris.metadata();
        QCOMPARE(first.value("mpris:length").toLongLong(), qlonglong(std::llround(s.engine.duration() * 1e6)));
        QVERIFY(first.value("mpris:length").toLongLong() > 0);
        QCOMPARE(first.value("xesam:title").toString(), QString("cbr.mp3"));
        QCOMPARE(first.value("xesam:url").toString(), QUrl::fromLocalFile(fixture("cbr.mp3")).toString());
        s.window.file = fixture("lr.mp3");
        const QVariantMap second = s.mpris.metadata();
        QVERIFY(second.value("mpris:trackid").value<QDBusObjectPath>().path()
                != first.value("mpris:trackid").value<QDBusObjectPath>().path());
        s.window.file.clear();
        const QVariantMap none = s.mpris.metadata();
        QCOMPARE(none.keys(), QStringList{"mpris:trackid"});
        QCOMPARE(none.value("mpris:trackid").value<QDBusObjectPath>().path(),
                 QString("/org/mpris/MediaPlayer2/TrackList/NoTrack"));
    }

    // OpenUri: a local file opens, plays and shows the window, in that order; anything
    // else leaves the window alone.
    void openUri_data()
    {
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QStringList>("calls");
        const QString file = fixture("cbr.mp3");
        QTest::newRow("file URI") << QUrl::fromLocalFile(file).toString()
                                  << QStringList{"open " + file, "play", "show"};
        QTest::newRow("http URL") << "http://example.org/a.mp3" << QStringList{};
        QTest::newRow("missing file") << "file:///nowhere/a.mp3" << QStringList{};
        QTest::newRow("empty") << "" << QStringList{};
    }

    void openUri()
    {
        QFETCH(QString, uri);
        QFETCH(QStringList, calls);
        Service s;
        s.mpris.openUri(uri);
        QCOMPARE(s.window.calls, calls);
    }

    // PlayPause plays what is not playing, and pauses what is.
    void playPause()
    {
        Service s(fixture("cbr.mp3"));
        QCOMPARE(s.mpris.playbackStatus(), QString("Stopped"));
        s.mpris.playPause();
        QCOMPARE(s.window.calls, QStringList{"play"});
        s.engine.play();
        s.engine.sync();
        QCOMPARE(s.mpris.playbackStatus(), QString("Playing"));
        s.mpris.playPause();
        QCOMPARE(s.window.calls, (QStringList{"play", "pause"}));
    }
};

QTEST_GUILESS_MAIN(TestMprisService)
#include "tst_mpris_service.moc"

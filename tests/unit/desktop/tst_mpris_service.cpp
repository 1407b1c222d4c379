#include "desktop/MprisService.h"
#include "media/MediaEngine.h"

#include <QDBusObjectPath>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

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
    void playFiles(const QStringList& files) override { calls << "play files " + files.join(' '); }
    void next() override { calls << "next"; }
    void previous() override { calls << "previous"; }
    bool hasNext() const override { return canGoNext; }
    bool hasPrevious() const override { return canGoPrevious; }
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
    bool canGoNext = false, canGoPrevious = false;
    std::function<void()> watch;  // what the window would run on news of a change
    int step = 4;
};

QString fixture(const char* name)
{
    return QStringLiteral(CORVANTA_FIXTURES "/") + QLatin1String(name);
}

// Tags put around a copy of cbr.mp3, as encoders write them.
QByteArray bytes(std::initializer_list<qsizetype> values)
{
    QByteArray out;
    for (const qsizetype v : values)
        out += char(v & 0xFF);
    return out;
}

QByteArray syncsafe(qsizetype n)
{
    return bytes({n >> 21 & 0x7F, n >> 14 & 0x7F, n >> 7 & 0x7F, n & 0x7F});
}

QByteArray bigEndian(qsizetype n)
{
    return bytes({n >> 24, n >> 16, n >> 8, n});
}

// An ID3v2.4 text frame in UTF-8 (encoding 3), or an ID3v2.3 one in UTF-16 with a byte
// order mark (encoding 1; v2.3 sizes are plain big-endian numbers).
QByteArray utf8Frame(const char* id, const QString& text)
{
    const QByteArray body = '\x03' + text.toUtf8();
    return id + syncsafe(body.size()) + QByteArray(2, '\0') + body;
}

QByteArray utf16Frame(const char* id, const QString& text)
{
    QByteArray body("\x01\xFF\xFE", 3);
    for (const QChar c : text)
        body += bytes({c.unicode(), c.unicode() >> 8});
    return id + bigEndian(body.size()) + QByteArray(2, '\0') + body;
}

QByteArray id3v2(char version, const QByteArray& frames)
{
    return QByteArray("ID3") + version + '\0' + '\0' + syncsafe(frames.size()) + frames;
}

// An ID3v2.4 picture frame: MIME type, picture type (3 the front cover), no description.
QByteArray pictureFrame(const char* mime, char type, const QByteArray& data)
{
    const QByteArray body = '\0' + QByteArray(mime) + '\0' + type + '\0' + data;
    return "APIC" + syncsafe(body.size()) + QByteArray(2, '\0') + body;
}

// The 128 bytes at the end of a file: fixed-width Latin-1 fields; a track number in the
// comment's last byte (ID3v1.1).
QByteArray id3v1(const QString& title, const QString& artist, const QString& album, char track = 0)
{
    const auto field = [](const QString& text, int width) { return text.toLatin1().leftJustified(width, '\0', true); };
    return "TAG" + field(title, 30) + field(artist, 30) + field(album, 30) + QByteArray(4 + 29, '\0') + track + '\0';
}

const QByteArray kPng("\x89PNG\r\n\x1a\n-front", 15);
const QByteArray kJpeg("\xff\xd8\xff-other", 9);

QByteArray fileAt(const QString& url)
{
    QFile file(QUrl(url).toLocalFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

engine::EngineOptions silent()
{
    engine::EngineOptions options;
    options.output = engine::EngineOptions::Output::Silent;
    return options;
}

// The service over a fake window and the media control of a real engine (silent clock)
// that has `file` open.
struct Service {
    explicit Service(const QString& file = {})
    {
        if (!file.isEmpty()) {
            load(file);
            window.file = file;
        }
    }
    void load(const QString& file)
    {
        media.load(file);
        media.engine().sync();
    }
    FakeWindow window;
    media::MediaEngine media{silent()};
    desktop::MprisService mpris{window, media};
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
        QCOMPARE(first.value("mpris:length").toLongLong(), qlonglong(std::llround(s.media.duration() * 1e6)));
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

    // The title, artist and album come from the tags the engine read as it opened the
    // file: an ID3v2 tag in either text encoding, an ID3v1 tag (Latin-1), the ID3v2 field
    // before the ID3v1 one; without a tag the title is the file's name and there is no
    // artist or album.
    void tags_data()
    {
        QTest::addColumn<QByteArray>("front");
        QTest::addColumn<QByteArray>("back");
        QTest::addColumn<QStringList>("shown");  // title, artist, album ("" for none)
        QTest::addColumn<int>("number");         // the track number, 0 for none
        QTest::addColumn<QByteArray>("cover");   // the bytes behind the art URL, empty for none
        const QString title = QStringLiteral("Harbour Lights \u00DCber \u2014 \u6E2F");
        const QByteArray v24 = id3v2(4, utf8Frame("TIT2", title) + utf8Frame("TPE1", "The Null Sinks")
                                            + utf8Frame("TALB", "Recorded Monitor"));
        const QByteArray v23 = id3v2(3, utf16Frame("TIT2", title) + utf16Frame("TPE1", "The Null Sinks")
                                            + utf16Frame("TALB", "Recorded Monitor"));
        const QString latin = QStringLiteral("Caf\u00E9 \u00E0 minuit");
        QTest::newRow("no tag") << QByteArray() << QByteArray() << QStringList{"track.mp3", "", ""} << 0
                                << QByteArray();
        QTest::newRow("ID3v2.4, UTF-8") << v24 << QByteArray()
                                        << QStringList{title, "The Null Sinks", "Recorded Monitor"} << 0
                                        << QByteArray();
        QTest::newRow("ID3v2.3, UTF-16") << v23 << QByteArray()
                                         << QStringList{title, "The Null Sinks", "Recorded Monitor"} << 0
                                         << QByteArray();
        QTest::newRow("ID3v1 only, Latin-1") << QByteArray() << id3v1(latin, "Ch\u00F8rus", "")
                                             << QStringList{latin, "Ch\u00F8rus", ""} << 0 << QByteArray();
        QTest::newRow("ID3v2 first, ID3v1 fills the gaps")
            << id3v2(4, utf8Frame("TIT2", "From v2")) << id3v1("From v1", "Artist v1", "Album v1")
            << QStringList{"From v2", "Artist v1", "Album v1"} << 0 << QByteArray();
        QTest::newRow("ID3v2.4 track 3 of 12, the front cover of two pictures")
            << id3v2(4, utf8Frame("TIT2", "Third") + utf8Frame("TRCK", "3/12") + pictureFrame("image/jpeg", 0, kJpeg)
                            + pictureFrame("image/png", 3, kPng))
            << QByteArray() << QStringList{"Third", "", ""} << 3 << kPng;
        QTest::newRow("one picture, not a front cover")
            << id3v2(4, pictureFrame("image/jpeg", 0, kJpeg)) << QByteArray() << QStringList{"track.mp3", "", ""} << 0
            << kJpeg;
        QTest::newRow("a picture of no known kind")
            << id3v2(4, pictureFrame("image/x-none", 3, "not a picture")) << QByteArray()
            << QStringList{"track.mp3", "", ""} << 0 << QByteArray();
        QTest::newRow("ID3v1.1 track 7") << QByteArray() << id3v1("Seventh", "", "", 7)
                                         << QStringList{"Seventh", "", ""} << 7 << QByteArray();
    }

    void tags()
    {
        QFETCH(QByteArray, front);
        QFETCH(QByteArray, back);
        QFETCH(QStringList, shown);
        QFETCH(int, number);
        QFETCH(QByteArray, cover);
        QTemporaryDir dir;
        qputenv("XDG_RUNTIME_DIR", dir.path().toLocal8Bit());
        QFile cbr(fixture("cbr.mp3")), track(dir.filePath("track.mp3"));
        QVERIFY(cbr.open(QIODevice::ReadOnly) && track.open(QIODevice::WriteOnly));
        track.write(front + cbr.readAll() + back);
        track.close();
        Service s(track.fileName());
        const QVariantMap metadata = s.mpris.metadata();
        QVERIFY(metadata.value("mpris:length").toLongLong() > 0);  // the engine played it as MP3
        QCOMPARE(metadata.value("xesam:title").toString(), shown[0]);
        QCOMPARE(metadata.value("xesam:artist").toStringList(),
                 shown[1].isEmpty() ? QStringList{} : QStringList{shown[1]});
        QCOMPARE(metadata.value("xesam:album").toString(), shown[2]);
        QCOMPARE(metadata.contains("xesam:artist"), !shown[1].isEmpty());
        QCOMPARE(metadata.contains("xesam:album"), !shown[2].isEmpty());
        QCOMPARE(metadata.value("xesam:trackNumber").toInt(), number);
        QCOMPARE(metadata.contains("xesam:trackNumber"), number > 0);
        QCOMPARE(metadata.contains("mpris:artUrl"), !cover.isEmpty());
        if (!cover.isEmpty())
            QCOMPARE(fileAt(metadata.value("mpris:artUrl").toString()), cover);
    }

    // The cover's file in the runtime folder stays while its track is shown, and goes when
    // another track is shown and when the service ends; each track's under a name of its own.
    void coverFileFollowsTheTrack()
    {
        QTemporaryDir dir;
        qputenv("XDG_RUNTIME_DIR", dir.path().toLocal8Bit());
        QFile cbr(fixture("cbr.mp3"));
        QVERIFY(cbr.open(QIODevice::ReadOnly));
        const QByteArray audio = cbr.readAll();
        const QString covered = dir.filePath("covered.mp3");
        QFile track(covered);
        QVERIFY(track.open(QIODevice::WriteOnly));
        track.write(id3v2(4, pictureFrame("image/png", 3, kPng)) + audio);
        track.close();
        const auto covers = [&] { return QDir(dir.path()).entryList({"corvanta-cover-*"}, QDir::Files); };
        QString first;
        {
            Service s(covered);
            first = s.mpris.metadata().value("mpris:artUrl").toString();
            QCOMPARE(fileAt(first), kPng);
            QCOMPARE(s.mpris.metadata().value("mpris:artUrl").toString(), first);  // asked again: the same
            QCOMPARE(covers().size(), 1);
            s.load(fixture("cbr.mp3"));
            s.window.file = fixture("cbr.mp3");
            QVERIFY(!s.mpris.metadata().contains("mpris:artUrl"));
            QCOMPARE(covers(), QStringList{});
            s.load(covered);
            s.window.file = covered;
            const QString again = s.mpris.metadata().value("mpris:artUrl").toString();
            QVERIFY(again != first);
            QCOMPARE(fileAt(again), kPng);
        }
        QCOMPARE(covers(), QStringList{});
    }

    // A file loaded after another never shows the other's tags: until the engine has
    // opened the new file its title is the file's name, then its own tags.
    void tagsOfTheNextFile()
    {
        QTemporaryDir dir;
        QFile cbr(fixture("cbr.mp3"));
        QVERIFY(cbr.open(QIODevice::ReadOnly));
        const QByteArray audio = cbr.readAll();
        const auto make = [&](const char* name, const char* title) {
            QFile f(dir.filePath(name));
            f.open(QIODevice::WriteOnly);
            f.write(id3v2(4, utf8Frame("TIT2", title) + utf8Frame("TPE1", "Artist of " + QString(title))) + audio);
            return f.fileName();
        };
        const QString first = make("first.mp3", "First"), second = make("second.mp3", "Second");
        Service s(first);
        QCOMPARE(s.mpris.metadata().value("xesam:title").toString(), QString("First"));
        s.window.file = second;  // the window has it; the engine has not opened it yet
        const QVariantMap before = s.mpris.metadata();
        QCOMPARE(before.value("xesam:title").toString(), QString("second.mp3"));
        QVERIFY(!before.contains("xesam:artist"));
        s.load(second);
        const QVariantMap after = s.mpris.metadata();
        QCOMPARE(after.value("xesam:title").toString(), QString("Second"));
        QCOMPARE(after.value("xesam:artist").toStringList(), QStringList{"Artist of Second"});
        QCOMPARE(after.value("mpris:trackid"), before.value("mpris:trackid"));  // the same track, now tagged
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

    // PlayPause plays what is not playing, and pauses what is; the status follows the
    // engine: stopped, playing, paused.
    void playPause()
    {
        Service s(fixture("cbr.mp3"));
        QCOMPARE(s.mpris.playbackStatus(), QString("Stopped"));
        s.mpris.playPause();
        QCOMPARE(s.window.calls, QStringList{"play"});
        s.media.play();
        QVERIFY(s.media.engine().sync());
        QCOMPARE(s.mpris.playbackStatus(), QString("Playing"));
        s.mpris.playPause();
        QCOMPARE(s.window.calls, (QStringList{"play", "pause"}));
        s.media.pause();
        QVERIFY(s.media.engine().sync());
        QCOMPARE(s.mpris.playbackStatus(), QString("Paused"));
        s.mpris.playPause();
        QCOMPARE(s.window.calls, (QStringList{"play", "pause", "play"}));
    }
};

QTEST_GUILESS_MAIN(TestMprisService)
#include "tst_mpris_service.moc"

#include "FakeMediaControl.h"
#include "FakePlaybackView.h"
#include "playback/DurationText.h"
#include "playback/TransportCommands.h"
#include "skin/TransportFaces.h"

#include <QTest>

namespace {


const QString kSong = "/music/song.mp3";
const QString kOther = "/music/other.mp3";

// A player with two good files and a bad one.
struct Player {
    Player()
    {
        mp9.files.insert(kSong, {186.4, {}});
        mp9.files.insert(kOther, {70, {}});
        mp9.files.insert("/music/notes.mp3", {0, "not an MP3 file"});
        mp9.files.insert("/music/empty.mp3", {0, {}});
    }
    void open(std::optional<QString> answer)
    {
        view.answers << answer;
        playback::openCommand(state, mp9, view);
    }

    PlayerState state;
    FakeMediaControl mp9;
    FakePlaybackView view;
};

// A box that only has to exist for the faces of the click sequences.
class NullBox final : public skin::FaceBox {
public:
    QImage& image() override { return image_; }
    void clear() override {}
    void refresh() override {}

private:
    QImage image_{90, 40, QImage::Format_RGB32};
};

}  // namespace

class TestTransport : public QObject {
    Q_OBJECT
private slots:
    void durationTexts_data();
    void durationTexts();
    void openLoadsTheChosenFile();
    void cancelChangesNothing();
    void unplayableFile_data();
    void unplayableFile();
    void pathsReachTheEngineUnchanged_data();
    void pathsReachTheEngineUnchanged();
    void commands_data();
    void commands();
    void pause_data();
    void pause();
    void clickSequences_data();
    void clickSequences();
};

void TestTransport::durationTexts_data()
{
    QTest::addColumn<double>("duration");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<double>("fraction");
    QTest::addColumn<QString>("lbtime");
    QTest::addColumn<QString>("lbdur");
    QTest::newRow("186.4") << 186.4 << 3 << 6 << 0.06 << "3:06 min." << "186";
    QTest::newRow("120") << 120.0 << 2 << 0 << 0.0 << "2:00 min." << "120";
    QTest::newRow("70") << 70.0 << 1 << 10 << 0.1 << "1:10 min." << "70";
    QTest::newRow("65") << 65.0 << 1 << 5 << 0.05 << "1:05 min." << "65";
    QTest::newRow("59.5") << 59.5 << 1 << 0 << 0.0 << "1:00 min." << "60";
    QTest::newRow("150.5") << 150.5 << 2 << 30 << 0.3 << "2:30 min." << "150";
    QTest::newRow("151.5") << 151.5 << 2 << 32 << 0.32 << "2:32 min." << "152";
    QTest::newRow("3725") << 3725.0 << 62 << 5 << 0.05 << "62:05 min." << "3725";
    QTest::newRow("0") << 0.0 << 0 << 0 << 0.0 << "0:00 min." << "0";
    QTest::newRow("59.4") << 59.4 << 0 << 59 << 0.59 << "0:59 min." << "59";
    QTest::newRow("NaN counts as 0") << qQNaN() << 0 << 0 << 0.0 << "0:00 min." << "0";
}

void TestTransport::durationTexts()
{
    QFETCH(double, duration);
    QFETCH(int, minutes);
    QFETCH(int, seconds);
    QFETCH(double, fraction);
    QFETCH(QString, lbtime);
    QFETCH(QString, lbdur);

    PlayerState state;
    const playback::DurationTexts texts = playback::durationTexts(state, duration);
    QCOMPARE(int(state.durMinutes), minutes);
    QCOMPARE(int(state.durSeconds), seconds);
    QCOMPARE(double(state.durFraction), fraction);
    QCOMPARE(state.durSecText.value().size(), 2);
    QCOMPARE(texts.lbtime, lbtime);
    QCOMPARE(texts.lbdur, lbdur);
}

void TestTransport::openLoadsTheChosenFile()
{
    Player p;
    p.open(kSong);
    QCOMPARE(p.view.dialogs, 1);
    QCOMPARE(p.state.fileName, kSong);
    QCOMPARE(p.mp9.calls, (QStringList{"fileName " + kSong, "stop"}));
    QCOMPARE(p.view.title, kSong);
    QCOMPARE(p.view.lbtime, QString("3:06 min."));
    QCOMPARE(p.view.lbdur, QString("186"));
    // Open neither moves the knob nor touches the timers.
    QCOMPARE(p.view.knob, 128.0f);
    QCOMPARE(p.view.tm2, 0);
    QVERIFY(p.view.tm3);
}

void TestTransport::cancelChangesNothing()
{
    Player p;
    p.open(kSong);
    playback::playCommand(p.state, p.mp9, p.view);
    p.mp9.calls.clear();

    p.open(std::nullopt);
    QCOMPARE(p.view.dialogs, 2);
    QCOMPARE(p.mp9.calls, QStringList{});  // no file name, no stop: playback goes on
    QCOMPARE(p.state.fileName, kSong);
    QCOMPARE(p.view.title, kSong);
    QCOMPARE(p.view.lbtime, QString("3:06 min."));
    QCOMPARE(p.view.lbdur, QString("186"));
    QCOMPARE(double(p.state.durTotal), 186.4);

    playback::playCommand(p.state, p.mp9, p.view);
    QCOMPARE(p.mp9.calls, QStringList{"play"});
}

void TestTransport::unplayableFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("not an MP3") << "/music/notes.mp3" << "Cannot play notes.mp3: not an MP3 file";
    QTest::newRow("missing") << "/music/gone.mp3" << "Cannot play gone.mp3: file not found";
    QTest::newRow("no length, no reason") << "/music/empty.mp3"
                                          << "Cannot play empty.mp3: it holds no sound";
}

void TestTransport::unplayableFile()
{
    QFETCH(QString, path);
    QFETCH(QString, title);

    Player p;
    p.open(kSong);
    playback::playCommand(p.state, p.mp9, p.view);
    p.open(path);
    QCOMPARE(p.view.title, title);
    QCOMPARE(p.view.lbtime, QString("0:00 min."));
    QCOMPARE(p.view.lbdur, QString("0"));
    QVERIFY(p.state.fileName.isEmpty());  // nothing is loaded
    QCOMPARE(p.mp9.fileName, path);       // the engine was asked with the path as it is

    // Play does nothing; the next good file plays normally.
    p.mp9.calls.clear();
    p.view.tm2 = 0;
    playback::playCommand(p.state, p.mp9, p.view);
    QCOMPARE(p.mp9.calls, QStringList{});
    QCOMPARE(p.view.tm2, 0);
    p.open(kOther);
    QCOMPARE(p.view.title, kOther);
    QCOMPARE(p.view.lbtime, QString("1:10 min."));
    playback::playCommand(p.state, p.mp9, p.view);
    QCOMPARE(p.mp9.calls, (QStringList{"fileName " + kOther, "stop", "play"}));
}

void TestTransport::pathsReachTheEngineUnchanged_data()
{
    QTest::addColumn<QString>("path");
    QString longPath = "/music";
    while (longPath.size() < 600)
        longPath += "/a folder with a long name";
    QTest::newRow("600 characters") << longPath + "/song.mp3";
    QTest::newRow("Cyrillic, CJK, emoji") << QString::fromUtf8("/музыка/歌曲 🎵/песня.mp3");
    QTest::newRow("spaces at the end") << "/music/song.mp3  ";
    QTest::newRow("Arabic and combining marks")
        << QString::fromUtf8("/موسيقى/cafe\u0301 ♫.mp3");
}

void TestTransport::pathsReachTheEngineUnchanged()
{
    QFETCH(QString, path);
    Player p;
    p.mp9.files.insert(path, {65, {}});
    p.open(path);
    QCOMPARE(p.mp9.fileName, path);
    QCOMPARE(p.state.fileName, path);
    QCOMPARE(p.view.title, path);
    QCOMPARE(p.view.lbtime, QString("1:05 min."));
}

void TestTransport::commands_data()
{
    QTest::addColumn<int>("pressedButton");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<int>("dialogs");
    QTest::addColumn<float>("knob");
    QTest::addColumn<int>("tm2");
    QTest::addColumn<bool>("tm3");

    // The view starts with the knob at 200, tm3 off and tm2 silent.
    QTest::newRow("0: nothing") << 0 << kSong << QStringList{} << 0 << 200.0f << 0 << false;
    QTest::newRow("Open, cancelled") << 1 << kSong << QStringList{} << 1 << 200.0f << 0 << false;
    QTest::newRow("Play without a file: nothing")
        << 2 << QString() << QStringList{} << 0 << 200.0f << 0 << false;
    QTest::newRow("Play") << 2 << kSong << QStringList{"play"} << 0 << 130.0f << 1 << true;
    QTest::newRow("Stop") << 3 << kSong << QStringList{"stop", "position 0"} << 0 << 130.0f << 0
                          << false;
    QTest::newRow("Stop without a file") << 3 << QString() << QStringList{"stop", "position 0"}
                                         << 0 << 130.0f << 0 << false;
    QTest::newRow("out of range: nothing") << 4 << kSong << QStringList{} << 0 << 200.0f << 0
                                           << false;
}

void TestTransport::commands()
{
    QFETCH(int, pressedButton);
    QFETCH(QString, fileName);
    QFETCH(QStringList, calls);
    QFETCH(int, dialogs);
    QFETCH(float, knob);
    QFETCH(int, tm2);
    QFETCH(bool, tm3);

    Player p;
    p.state.pressedButton = int16_t(pressedButton);
    p.state.fileName = fileName;
    p.view.knob = 200;
    p.view.tm3 = false;
    playback::transportClick(p.state, p.mp9, p.view);
    QCOMPARE(p.mp9.calls, calls);
    QCOMPARE(p.view.dialogs, dialogs);
    QCOMPARE(p.view.knob, knob);
    QCOMPARE(p.view.tm2, tm2);
    QCOMPARE(p.view.tm3, tm3);
}

void TestTransport::pause_data()
{
    QTest::addColumn<double>("position");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("playing") << 2.5 << QStringList{"pause"};
    QTest::newRow("just started") << 0.001 << QStringList{"pause"};
    QTest::newRow("stopped: nothing") << 0.0 << QStringList{};
    QTest::newRow("negative: nothing") << -1.0 << QStringList{};
}

void TestTransport::pause()
{
    QFETCH(double, position);
    QFETCH(QStringList, calls);
    FakeMediaControl mp9;
    mp9.setPosition(position);
    playback::pauseCommand(mp9);
    QCOMPARE(mp9.calls, calls);
}

void TestTransport::clickSequences_data()
{
    // Events on `pbuttons` as the window system reports them: "P<button>@x" press,
    // "R<button>" release, "C" click (left or right). A double click is press, release,
    // click, then the second press as DblClick (not handled) and a second release.
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("calls");

    QTest::newRow("right click before any left press: nothing")
        << QStringList{"P2@40", "R2", "C"} << QStringList{};
    QTest::newRow("left click on Play") << QStringList{"P1@40", "R1", "C"} << QStringList{"play"};
    QTest::newRow("right click repeats the last left press's command")
        << QStringList{"P1@40", "R1", "C", "P2@70", "R2", "C"} << QStringList{"play", "play"};
    QTest::newRow("double click runs the command once")
        << QStringList{"P1@40", "R1", "C", "R1"} << QStringList{"play"};
    QTest::newRow("press between zones keeps the old command")
        << QStringList{"P1@70", "R1", "C", "P1@60.5", "R1", "C"}
        << QStringList{"stop", "position 0", "stop", "position 0"};
    QTest::newRow("Stop then Play") << QStringList{"P1@70", "R1", "C", "P1@40", "R1", "C"}
                                    << QStringList{"stop", "position 0", "play"};
}

void TestTransport::clickSequences()
{
    QFETCH(QStringList, events);
    QFETCH(QStringList, calls);

    Player p;
    p.state.fileName = kSong;
    NullBox pbuttons;
    const QImage strip(420, 40, QImage::Format_RGB32);
    for (const QString& e : events) {
        const int button = e.mid(1, 1).toInt();
        if (e.startsWith('P'))
            skin::transportPress(pbuttons, strip, button, e.section('@', 1).toDouble(), p.state);
        else if (e.startsWith('R'))
            skin::transportRelease(pbuttons, strip, button, p.state);
        else
            playback::transportClick(p.state, p.mp9, p.view);
    }
    QCOMPARE(p.mp9.calls, calls);
}

QTEST_MAIN(TestTransport)
#include "tst_transport.moc"

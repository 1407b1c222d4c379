// The player as a desktop program, seen and heard from outside: the command line's answers
// and exit statuses (without a display where none is needed), a file named on the command
// line played and shown, a second launch handing its file to the running player, a file
// dropped on the window by a real XDND drag, and MPRIS2 driven by playerctl.
#include "E2eMain.h"
#include "Fixtures.h"
#include "Geometry.h"
#include "OpenDialog.h"
#include "Player.h"
#include "Pointer.h"
#include "Readouts.h"
#include "Recorder.h"
#include "Reference.h"
#include "Screenshot.h"
#include "Tools.h"
#include "Wait.h"
#include "XDisplay.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <cmath>

using namespace e2e;
namespace g = e2e::geometry;
namespace ro = e2e::readouts;

namespace {

constexpr double kClearFit = 0.97;
constexpr auto kTaggedTitle = "Harbour Lights Über";

QString desktopFile(const char* name)
{
    return qEnvironmentVariable("CORVANTA_DESKTOP_FIXTURES") + '/' + QString::fromUtf8(name);
}

// One launch of the binary run to its end, as a shell would: its status and output.
struct Launch {
    int status = -1;  // -1: it crashed or did not end
    QString out;
    QString err;
};

Launch launch(const QStringList& arguments, const QStringList& unset = {}, const QStringList& wrapper = {},
              int timeoutMs = 10000)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    for (const QString& name : unset)
        env.remove(name);
    process.setProcessEnvironment(env);
    const QStringList command = wrapper + QStringList{QStringLiteral(CORVANTA_PROGRAM)} + arguments;
    process.start(command.front(), command.mid(1));
    Launch result;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(2000);
        return result;
    }
    if (process.exitStatus() == QProcess::NormalExit)
        result.status = process.exitCode();
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

// playerctl on the player by its bus name; the trimmed output, or nullopt on failure.
std::optional<QString> playerctl(const QStringList& arguments)
{
    const ToolResult r = runTool("playerctl", QStringList{"--player=corvanta"} + arguments, 5000);
    if (!r.ok)
        return std::nullopt;
    return QString::fromUtf8(r.out).trimmed();
}

}  // namespace

class DesktopE2E : public QObject {
    Q_OBJECT

    XDisplay x_;
    Recorder rec_;
    QTemporaryDir playlistDir_;
    QString playlist_;

    bool soundWithin(int ms)
    {
        return waitUntil([&] { return !rec_.next(0, 100).silent(); }, ms, 0);
    }
    bool silenceWithin(int ms)
    {
        return waitUntil([&] { return rec_.next(0, 200).silent(); }, ms, 0);
    }
    int heardSecond(int skipMs = 0) { return fixtures::stepsSecond(rec_.next(skipMs, 150)); }
    bool titleShows(Player& player, const QString& text, int ms)
    {
        return waitUntil([&] { return ro::titleFit(player.shot(), text) >= kClearFit; }, ms, 150);
    }
    // Which of the queue's files a stretch comes from by its pitch; 0 for none of them.
    static int queueFileOf(const Sound& sound)
    {
        const double hz = sound.frequency(0);
        for (int file = 1; file <= 4; ++file)
            if (std::abs(hz - (200 + 200 * file)) < 20)
                return file;
        return 0;
    }
    // A step of a queue row: a key on the window, a playerctl command, a second launch
    // with files ("launch A|B"), or a text to wait for in the title.
    void runStep(Player& player, const QString& step)
    {
        const QString what = step.section(' ', 0, 0), rest = step.section(' ', 1);
        if (what == "key")
            QVERIFY(keyboard::key(rest));
        else if (what == "playerctl")
            QVERIFY(playerctl({rest}));
        else if (what == "launch")
            QCOMPARE(launch(rest.split('|'), {}, {}, 5000).status, 0);
        else if (what == "title")
            QVERIFY2(titleShows(player, rest, 5000), qPrintable("the title does not show " + rest));
    }
    // The viewable player windows on the screen, of any process.
    int playerWindows()
    {
        int count = 0;
        for (WindowId w : x_.descendantsNamed(x_.root(), "corvanta"))
            count += x_.mapState(w) == MapState::Viewable && x_.geometry(w).size() == g::kWindow;
        return count;
    }
    // Drags `urls` from a real XDND source onto the player's window and drops them there;
    // the source's "accepted" or "refused", or what went wrong.
    QString dropOnto(Player& player, const QStringList& urls)
    {
        QProcess source;
        source.setProgram(DRAG_SOURCE);
        source.setArguments(urls);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        source.setProcessEnvironment(env);
        source.start();
        if (!source.waitForStarted() || !waitUntil([&] { return source.canReadLine(); }, 5000)
            || source.readLine().trimmed() != "ready")
            return "the drag source did not start";
        WindowId sourceWindow = 0;
        if (!waitUntil([&] { return (sourceWindow = x_.viewableWindowOf(source.processId(), {60, 60})) != 0; }, 5000))
            return "the drag source's window did not show";
        const QPoint from = x_.geometry(sourceWindow).center();
        const QPoint to = player.at({190, 60});
        bool moved = pointer::press(from);
        for (int step = 1; step <= 8; ++step)
            moved = moved && pointer::moveTo(from + (to - from) * step / 8);
        moved = moved && pointer::moveTo(to) && pointer::release();
        if (!moved)
            return "xdotool failed";
        if (!waitUntil([&] { return source.canReadLine(); }, 5000))
            return "the drag did not end";
        const QString answer = QString::fromLatin1(source.readLine().trimmed());
        source.waitForFinished(3000);
        return answer;
    }
    std::optional<QString> waitForPlayerctl(const QStringList& arguments, const QString& wanted, int ms = 3000)
    {
        std::optional<QString> seen;
        waitUntil([&] { return (seen = playerctl(arguments)) == wanted; }, ms, 50);
        return seen;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(x_.isOpen(), "no X server: run inside tests/session.sh");
        QVERIFY2(rec_.start(), "parec records nothing from testsink.monitor");
        for (const char* f : {"tagged.mp3", "ünïcode.mp3", "notmp3.mp3", "unreadable.mp3"})
            QVERIFY2(fixtures::exists(desktopFile(f)), qPrintable("missing fixture " + desktopFile(f)));
        QVERIFY(fixtures::exists(fixtures::e2eFile("steps.mp3")));
        QVERIFY(fixtures::exists(fixtures::e2eFile("tone.mp3")));
        // The queue's playlist: file 3 by its path, then file 1 by its URI.
        QVERIFY(playlistDir_.isValid());
        playlist_ = playlistDir_.filePath("turns.m3u");
        QFile list(playlist_);
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("#EXTM3U\n" + desktopFile("queue/3 high.mp3").toUtf8() + "\n"
                   + QUrl::fromLocalFile(desktopFile("queue/1 low.mp3")).toEncoded() + "\n");
    }

    // What a launch answers without starting a player: --help and --version on stdout
    // with no display at all, a bad command line or an unusable file as one plain line on
    // stderr with status 2, and no window for any of them.
    void commandLineAnswers_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("wrapper");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        const QStringList none;
        const QString tooLong = QDir::tempPath() + '/' + QString(3995, 'a') + ".mp3";
        QTest::newRow("--help") << QStringList{"--help"} << none << 0 << "Usage: corvanta [options] [FILE...]"
                                << "";
        QTest::newRow("-h") << QStringList{"-h"} << none << 0 << "--version"
                            << "";
        QTest::newRow("--version") << QStringList{"--version"} << none << 0 << "corvanta 0.1"
                                   << "";
        QTest::newRow("unknown option") << QStringList{"--shuffle"} << none << 2 << ""
                                        << "Unknown option 'shuffle'";
        QTest::newRow("http URL") << QStringList{"http://example.org/a.mp3"} << none << 2 << ""
                                  << "only local files can be played";
        QTest::newRow("empty argument") << QStringList{""} << none << 2 << ""
                                        << "the file name is empty";
        QTest::newRow("missing path") << QStringList{"/nowhere/song.mp3"} << none << 2 << ""
                                      << "/nowhere/song.mp3: no such file";
        QTest::newRow("missing file URI") << QStringList{"file:///nowhere/s%C3%BCng.mp3"} << none << 2 << ""
                                          << "no such file";
        QTest::newRow("a missing file after a good one")
            << QStringList{fixtures::e2eFile("steps.mp3"), "/nowhere/song.mp3"} << none << 2 << ""
            << "no such file";
        QTest::newRow("4,000 characters") << QStringList{tooLong} << none << 2 << ""
                                          << "the name is too long";
        // As root every file is readable: the launch runs as nobody.
        QTest::newRow("unreadable file") << QStringList{desktopFile("unreadable.mp3")}
                                         << QStringList{"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"}
                                         << 2 << ""
                                         << "unreadable.mp3: permission denied";
    }

    void commandLineAnswers()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, wrapper);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const int windowsBefore = playerWindows();
        // No display, no bus: the answer needs neither.
        const Launch r = launch(arguments, {"DISPLAY", "DBUS_SESSION_BUS_ADDRESS"}, wrapper);
        QCOMPARE(r.status, status);
        if (out.isEmpty())
            QCOMPARE(r.out, QString());
        else
            QVERIFY2(r.out.contains(out), qPrintable("stdout: " + r.out));
        if (err.isEmpty()) {
            QCOMPARE(r.err, QString());
        } else {
            QVERIFY2(r.err.contains(err), qPrintable("stderr: " + r.err));
            QCOMPARE(r.err.count('\n'), 1);
            QVERIFY(r.err.startsWith("corvanta: "));
        }
        QCOMPARE(playerWindows(), windowsBefore);
    }

    // A file on the command line, as a path or as a launcher's percent-escaped file:// URI,
    // plays at once (heard from its first seconds) and its path shows in the title.
    void fileArgumentPlays_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("path");
        const QString plain = fixtures::e2eFile("steps.mp3");
        const QString unicode = desktopFile("ünïcode.mp3");
        QTest::newRow("path") << plain << plain;
        QTest::newRow("percent-escaped URI") << QUrl::fromLocalFile(unicode).toString(QUrl::FullyEncoded) << unicode;
    }

    void fileArgumentPlays()
    {
        QFETCH(QString, argument);
        QFETCH(QString, path);
        Player player(x_);
        player.setArguments({argument});
        QVERIFY(player.start());
        QVERIFY2(soundWithin(3000), "nothing reaches the sound server");
        const int heard = heardSecond();
        QVERIFY2(heard >= 0 && heard <= 3, qPrintable(QStringLiteral("heard second %1 at the start").arg(heard)));
        QVERIFY2(titleShows(player, path, 8000), "the title does not show the file's path");
        QCOMPARE(playerWindows(), 1);
    }

    // Files handed over together play one after another, heard by their pitches (the
    // queue's files: 1 at 400 Hz, 2 at 600 Hz, 3 at 800 Hz, 4 in the folder's subfolder);
    // each row starts a player with its files (or none), may drop some on it, and runs its
    // steps once the heard files number so many. The order heard, each file once per turn.
    void queueHandOvers_data()
    {
        QTest::addColumn<QStringList>("start");  // the first launch's files
        QTest::addColumn<QStringList>("drop");
        QTest::addColumn<QStringList>("steps");  // step k (from 1) runs once k files were heard
        QTest::addColumn<QString>("heard");
        const QString q = desktopFile("queue");
        const QString low = q + "/1 low.mp3", mid = q + "/2 mid.mp3", high = q + "/3 high.mp3", bad = q + "/bad.mp3";
        const QString list = playlist_;
        const auto url = [](const QString& path) { return QUrl::fromLocalFile(path).toString(); };
        QTest::newRow("command line: three files")
            << QStringList{low, mid, high} << QStringList{} << QStringList{} << "1 2 3";
        QTest::newRow("command line: a folder, not its subfolder; its bad file last")
            << QStringList{q} << QStringList{} << QStringList{} << "1 2 3";
        QTest::newRow("command line: a bad file in the middle is skipped, its message shown")
            << QStringList{low, bad, high} << QStringList{} << QStringList{"title Cannot play bad.mp3: not an MP3 file"}
            << "1 3";
        QTest::newRow("command line: a playlist") << QStringList{list} << QStringList{} << QStringList{} << "3 1";
        QTest::newRow("drop: two files") << QStringList{} << QStringList{url(mid), url(low)} << QStringList{} << "2 1";
        QTest::newRow("drop: a folder") << QStringList{} << QStringList{url(q)} << QStringList{} << "1 2 3";
        QTest::newRow("drop: a playlist") << QStringList{} << QStringList{url(list)} << QStringList{} << "3 1";
        QTest::newRow("second launch replaces the queue")
            << QStringList{low, mid, high} << QStringList{} << QStringList{"launch " + high + "|" + mid} << "1 3 2";
        QTest::newRow("Next key, MPRIS Next and Previous")
            << QStringList{low, mid, high} << QStringList{}
            << QStringList{"key XF86AudioNext", "playerctl next", "playerctl previous"} << "1 2 3 2 3";
    }

    void queueHandOvers()
    {
        QFETCH(QStringList, start);
        QFETCH(QStringList, drop);
        QFETCH(QStringList, steps);
        QFETCH(QString, heard);
        Player player(x_);
        player.setArguments(start);
        QVERIFY(player.start());
        if (!drop.isEmpty())
            QCOMPARE(dropOnto(player, drop), QString("accepted"));
        QStringList order;
        qint64 at = rec_.frames();
        int stepsRun = 0;
        int last = 0;
        const int turns = int(heard.split(' ').size());
        waitUntil(
            [&] {
                if (!rec_.waitFor(at + framesOf(100), 3000))
                    return true;
                // A file is heard when two stretches in a row have its pitch: one that is
                // partly silent reads lower.
                const int file = queueFileOf(rec_.read(at, at + framesOf(100)));
                at += framesOf(100);
                if (file > 0 && file == last && (order.isEmpty() || order.back() != QString::number(file)))
                    order << QString::number(file);
                last = file;
                while (stepsRun < steps.size() && stepsRun < order.size())
                    runStep(player, steps[stepsRun++]);
                return order.size() > turns || (order.join(' ') == heard && rec_.next(0, 300).silent());
            },
            4000 * turns + 4000, 0);
        QCOMPARE(order.join(' '), heard);
        QVERIFY(player.running());
    }

    // A second launch with a file hands it to the running player and ends with status 0:
    // one window, the new file's length in MPRIS, its sound (tone.mp3: 440 Hz left, 1000
    // Hz right, where steps.mp3 has one pitch on both). Without a file, a second launch
    // brings the hidden window back.
    void secondLaunchHandsOver()
    {
        Player first(x_);
        first.setArguments({fixtures::e2eFile("steps.mp3")});
        QVERIFY(first.start());
        QVERIFY2(soundWithin(3000), "the first player is not heard");
        QCOMPARE(waitForPlayerctl({"metadata", "mpris:length"}, "30000000"), std::optional<QString>("30000000"));

        const Launch second = launch({fixtures::e2eFile("tone.mp3")}, {}, {}, 5000);
        QCOMPARE(second.status, 0);
        QCOMPARE(second.err, QString());
        QCOMPARE(waitForPlayerctl({"metadata", "mpris:length"}, "40000000"), std::optional<QString>("40000000"));
        QVERIFY2(waitUntil(
                     [&] {
                         const Sound s = rec_.next(0, 150);
                         return std::abs(s.frequency(0) - 440) < 15 && std::abs(s.frequency(1) - 1000) < 15;
                     },
                     3000, 0),
                 "tone.mp3 is not heard after the hand-over");
        QCOMPARE(playerWindows(), 1);
        QVERIFY(first.running());

        QVERIFY(first.click(g::kHide));
        QVERIFY(waitUntil([&] { return first.mapState() != MapState::Viewable; }, 3000));
        const Launch third = launch({}, {}, {}, 5000);
        QCOMPARE(third.status, 0);
        QVERIFY2(waitUntil([&] { return first.mapState() == MapState::Viewable; }, 3000),
                 "a launch without a file does not bring the window back");
        QCOMPARE(playerWindows(), 1);
        // A bad file is refused by the second launch itself; the first plays on.
        const Launch bad = launch({"/nowhere/song.mp3"}, {}, {}, 5000);
        QCOMPARE(bad.status, 2);
        QCOMPARE(playerctl({"metadata", "mpris:length"}), std::optional<QString>("40000000"));
    }

    // playerctl against the player: it is listed; the tagged file's title, artist and
    // length; pause silences the recording and play brings it back; a position is heard at
    // its second; the volume moves the volume picture and reads back as the step's value;
    // the status changes reach a follower as signals.
    void playerctlRoundTrip()
    {
        Player player(x_);
        player.setArguments({desktopFile("tagged.mp3")});
        QVERIFY(player.start());
        QVERIFY2(soundWithin(3000), "the tagged file is not heard");

        const ToolResult list = runTool("playerctl", {"--list-all"});
        QVERIFY2(list.ok && QString::fromUtf8(list.out).split('\n').contains("corvanta"), list.out.constData());
        QCOMPARE(playerctl({"metadata", "xesam:title"}), std::optional<QString>(kTaggedTitle));
        QCOMPARE(playerctl({"metadata", "xesam:artist"}), std::optional<QString>("The Null Sinks"));
        QCOMPARE(playerctl({"metadata", "xesam:album"}), std::optional<QString>("Recorded Monitor"));
        QCOMPARE(playerctl({"metadata", "mpris:length"}), std::optional<QString>("30000000"));
        QCOMPARE(playerctl({"status"}), std::optional<QString>("Playing"));

        QProcess follower;
        follower.start("playerctl", {"--player=corvanta", "--follow", "status"});
        QVERIFY(follower.waitForStarted());
        QVERIFY(waitUntil([&] { return follower.canReadLine(); }, 3000));
        QCOMPARE(follower.readLine().trimmed(), QByteArray("Playing"));

        QVERIFY(playerctl({"pause"}));
        QVERIFY2(silenceWithin(1500), "pause: the sound goes on");
        QCOMPARE(playerctl({"status"}), std::optional<QString>("Paused"));
        QVERIFY2(waitUntil([&] { return follower.canReadLine(); }, 3000), "no PropertiesChanged for Paused");
        QCOMPARE(follower.readLine().trimmed(), QByteArray("Paused"));

        QVERIFY(playerctl({"play"}));
        QVERIFY2(soundWithin(2000), "play: no sound after pause");
        QVERIFY2(waitUntil([&] { return follower.canReadLine(); }, 3000), "no PropertiesChanged for Playing");
        QCOMPARE(follower.readLine().trimmed(), QByteArray("Playing"));
        follower.terminate();
        follower.waitForFinished(2000);

        QVERIFY(playerctl({"position", "20"}));
        QVERIFY2(waitUntil([&] { return heardSecond() == 20; }, 3000, 0),
                 qPrintable(QStringLiteral("after position 20 the heard second is %1").arg(heardSecond())));
        const std::optional<QString> position = playerctl({"position"});
        QVERIFY(position && position->toDouble() >= 20 && position->toDouble() < 23);

        // Volume 1.0 is step 1, 0.0 step 7, 0.5 step 4 (the startup one).
        struct Level {
            const char* set;
            int picture;
            const char* reads;
        };
        for (const Level& level : {Level{"1.0", 1, "1.000000"}, Level{"0.0", 7, "0.000000"},
                                   Level{"0.6", 3, "0.666667"}, Level{"0.5", 4, "0.500000"}}) {
            QVERIFY(playerctl({"volume", level.set}));
            int differing = -1;
            waitUntil(
                [&] {
                    return (differing = differingPixels(player.shot(), g::kVolumePicture.topLeft(),
                                                        reference::shownVolume(level.picture)))
                           == 0;
                },
                2000, 50);
            QVERIFY2(differing == 0, qPrintable(QStringLiteral("volume %1: picture %2 differs in %3 pixels")
                                                    .arg(level.set)
                                                    .arg(level.picture)
                                                    .arg(differing)));
            QCOMPARE(playerctl({"volume"}), std::optional<QString>(level.reads));
        }

        QVERIFY(playerctl({"stop"}));
        QVERIFY2(silenceWithin(1500), "stop: the sound goes on");
        QCOMPARE(playerctl({"status"}), std::optional<QString>("Stopped"));
    }

    // Two PlayPause calls sent back to back, as a media key's repeat or two clients
    // may: the second acts on the state the first left, so the pair comes back to where it
    // began, heard and as playerctl reads it. Several rounds from each state, as the engine
    // may or may not have carried out the first by the time the second comes.
    void playPauseTwiceComesBack()
    {
        Player player(x_);
        player.setArguments({fixtures::e2eFile("steps.mp3")});
        QVERIFY(player.start());
        QVERIFY2(soundWithin(3000), "the file is not heard");
        QCOMPARE(waitForPlayerctl({"status"}, "Playing"), std::optional<QString>("Playing"));
        QDBusConnection bus = QDBusConnection::sessionBus();
        QVERIFY(bus.isConnected());
        const auto playPause = [&] {
            return bus.asyncCall(QDBusMessage::createMethodCall("org.mpris.MediaPlayer2.corvanta",
                                                                "/org/mpris/MediaPlayer2",
                                                                "org.mpris.MediaPlayer2.Player", "PlayPause"));
        };
        for (const char* from : {"Playing", "Paused"}) {
            if (QString(from) == "Paused") {
                QVERIFY(playerctl({"pause"}));
                QCOMPARE(waitForPlayerctl({"status"}, from), std::optional<QString>(from));
            }
            for (int round = 1; round <= 5; ++round) {
                QDBusPendingCall first = playPause();
                QDBusPendingCall second = playPause();
                first.waitForFinished();
                second.waitForFinished();
                QVERIFY2(!first.isError() && !second.isError(), qPrintable(second.error().message()));
                const QString where = QStringLiteral("from %1, round %2").arg(from).arg(round);
                QCOMPARE(playerctl({"status"}), std::optional<QString>(from));
                const bool heard = QString(from) == "Playing" ? soundWithin(1000) : silenceWithin(1000);
                QVERIFY2(heard, qPrintable(where + ": not what playerctl reads"));
                QCOMPARE(playerctl({"status"}), std::optional<QString>(from));
            }
        }
    }

    // The "Open File" dialog of a new run starts in the folder of the file last chosen in
    // it (not the one it was last cancelled in): a bare name typed there is found in that
    // folder, and the player's settings file
    // under the config folder holds that folder and nothing else. A folder kept that has
    // gone, is a file, is not a full path or lies in /proc leaves the dialog where a run
    // with none kept starts it: the working folder.
    void openDialogStartsInTheLastFolder_data()
    {
        QTest::addColumn<QString>("kept");  // written before the run; empty: chosen by a run before
        QTest::addColumn<bool>("there");    // the dialog starts in the folder kept, else the working one
        QTest::newRow("the folder chosen by the run before") << QString() << true;
        QTest::newRow("a folder that has gone") << "gone" << false;
        QTest::newRow("a file") << "song.mp3" << false;
        QTest::newRow("not a full path") << "relative/folder" << false;
        QTest::newRow("in /proc") << "/proc/sys" << false;
    }
    void openDialogStartsInTheLastFolder()
    {
        QFETCH(QString, kept);
        QFETCH(bool, there);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString chosenFolder = dir.filePath("chosen");
        const QString workingFolder = dir.filePath("working");
        const QString elsewhere = dir.filePath("elsewhere");
        const QString config = dir.filePath("config");
        for (const QString& folder : {chosenFolder, workingFolder, elsewhere, config})
            QVERIFY(QDir().mkpath(folder));
        for (const QString& folder : {chosenFolder, workingFolder, elsewhere})
            QVERIFY(QFile::copy(fixtures::e2eFile("steps.mp3"), folder + "/song.mp3"));
        const QString settingsFile = config + "/corvanta/corvanta.conf";
        const QStringList environment{"XDG_CONFIG_HOME=" + config};
        if (kept.isEmpty()) {
            Player first(x_, environment);
            QVERIFY(first.start());
            QVERIFY2(openDialog::openFile(first, chosenFolder + "/song.mp3"), "the first run's dialog took no path");
            const QString chosen = QUrl::fromLocalFile(chosenFolder + "/song.mp3").toString(QUrl::FullyEncoded);
            QCOMPARE(waitForPlayerctl({"metadata", "xesam:url"}, chosen), std::optional<QString>(chosen));
            // The dialog once more, taken to another folder and cancelled there: what counts
            // is the folder of the file chosen, not the one the dialog last showed.
            QVERIFY(first.click(g::kOpen));
            // The first Escape only closes the name field's completion list.
            QVERIFY(openDialog::enter(elsewhere) && keyboard::key("Escape"));
            QVERIFY(openDialog::cancel());
            QSettings saved(settingsFile, QSettings::IniFormat);
            QCOMPARE(saved.allKeys(), QStringList{"openDialog/folder"});
            QCOMPARE(saved.value("openDialog/folder").toString(), chosenFolder);
        } else {
            const QString value = kept.startsWith('/') || kept.contains('/') ? kept : dir.filePath("chosen/" + kept);
            QSettings saved(settingsFile, QSettings::IniFormat);
            saved.setValue("openDialog/folder", value);
            saved.sync();
        }

        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(workingFolder));
        Player next(x_, environment);
        const bool started = next.start();
        QDir::setCurrent(before);
        QVERIFY(started);
        QVERIFY(next.click(g::kOpen));
        const bool taken = openDialog::choose("song.mp3");
        if (!taken) {
            keyboard::key("Escape");  // a "not found" box, then the dialog
            openDialog::cancel();
        }
        QVERIFY2(taken, "the dialog found no song.mp3 where it started");
        const QString expected =
            QUrl::fromLocalFile((there ? chosenFolder : workingFolder) + "/song.mp3").toString(QUrl::FullyEncoded);
        QCOMPARE(waitForPlayerctl({"metadata", "xesam:url"}, expected), std::optional<QString>(expected));
    }

    // Files dragged onto the window by a real XDND source: a local MP3 is taken and plays,
    // also after an entry that is none; a non-MP3 under an MP3's name is taken and its
    // title says why it cannot play; an http:// URL is refused (the source is told so) and
    // changes nothing.
    void dropPlays_data()
    {
        QTest::addColumn<QStringList>("urls");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("sound");
        const QString steps = fixtures::e2eFile("steps.mp3");
        const QString notMp3 = desktopFile("notmp3.mp3");
        QTest::newRow("local MP3") << QStringList{QUrl::fromLocalFile(steps).toString()} << "accepted" << steps << true;
        QTest::newRow("an http URL, then an MP3")
            << QStringList{"http://example.org/a.mp3", QUrl::fromLocalFile(steps).toString()} << "accepted" << steps
            << true;
        QTest::newRow("not an MP3") << QStringList{QUrl::fromLocalFile(notMp3).toString()} << "accepted"
                                    << "Cannot play notmp3.mp3: not an MP3 file" << false;
        QTest::newRow("http URL") << QStringList{"http://example.org/a.mp3"} << "refused"
                                  << "" << false;
    }

    void dropPlays()
    {
        QFETCH(QStringList, urls);
        QFETCH(QString, answer);
        QFETCH(QString, title);
        QFETCH(bool, sound);
        Player player(x_);
        QVERIFY(player.start());
        QCOMPARE(dropOnto(player, urls), answer);
        if (sound)
            QVERIFY2(soundWithin(3000), "the dropped file is not heard");
        else
            QVERIFY2(!soundWithin(1000), "something plays");
        if (!title.isEmpty())
            QVERIFY2(titleShows(player, title, 8000), qPrintable("the title does not show " + title));
    }

    // What holds no MP3, handed to a player that plays steps.mp3, changes nothing: a drop
    // of a folder whose only MP3 is in its subfolder, a playlist of no MP3 or a text file is
    // refused, and a second launch with such a playlist or a text file only brings the
    // hidden window to the front. The file plays
    // on without a break from where it was, and its path stays in the title.
    void nothingPlayableChangesNothing_data()
    {
        QTest::addColumn<QString>("how");  // "drop" or "launch"
        QTest::addColumn<QString>("item");
        struct Handover {
            const char* row;
            const char* how;
            const char* item;  // in the test's folder
        };
        // clang-format off
        static constexpr Handover kHandovers[] = {
            {"drop a folder, MP3s only in its subfolder", "drop", "album"},
            {"drop a playlist of no MP3", "drop", "list.m3u"},
            {"drop a text file",        "drop",   "notes.txt"},
            {"launch with a playlist of no MP3", "launch", "list.m3u"},
            {"launch with a text file", "launch", "notes.txt"},
        };
        // clang-format on
        for (const Handover& h : kHandovers)
            QTest::newRow(h.row) << QString(h.how) << QString(h.item);
    }

    void nothingPlayableChangesNothing()
    {
        QFETCH(QString, how);
        QFETCH(QString, item);
        const QString steps = fixtures::e2eFile("steps.mp3");
        QTemporaryDir dir;
        QVERIFY(dir.isValid() && QDir(dir.path()).mkpath("album/sub"));
        QVERIFY(QFile::copy(steps, dir.filePath("album/sub/one.mp3")));
        QFile notes(dir.filePath("notes.txt"));
        QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write("a few words\n") > 0);
        notes.close();
        QVERIFY(QFile::copy(notes.fileName(), dir.filePath("album/notes.txt")));
        QFile list(dir.filePath("list.m3u"));
        QVERIFY(list.open(QIODevice::WriteOnly) && list.write("notes.txt\ngone.mp3\n") > 0);
        list.close();
        const QString path = dir.filePath(item);

        Player player(x_);
        player.setArguments({steps});
        QVERIFY(player.start());
        QVERIFY2(soundWithin(3000), "steps.mp3 is not heard");
        if (how == "launch") {
            QVERIFY(player.click(g::kHide));
            QVERIFY(waitUntil([&] { return player.mapState() != MapState::Viewable; }, 3000));
        }
        int before = -1;
        QVERIFY2(waitUntil([&] { return (before = heardSecond()) >= 3; }, 8000, 0), "steps.mp3 does not play on");
        Launch second;
        if (how == "drop") {
            QCOMPARE(dropOnto(player, {QUrl::fromLocalFile(path).toString()}), QString("refused"));
        } else {
            second = launch({path}, {}, {}, 5000);
            QCOMPARE(second.status, 0);
            QVERIFY2(waitUntil([&] { return player.mapState() == MapState::Viewable; }, 3000),
                     "the second launch did not bring the window to the front");
        }
        // Heard without a break, from where it was.
        for (int i = 0; i < 10; ++i) {
            const Sound s = rec_.next(0, 100);
            QVERIFY2(!s.silent(), qPrintable(QStringLiteral("silence %1 ms after the %2").arg(i * 100).arg(how)));
        }
        const int after = heardSecond();
        QVERIFY2(after > before, qPrintable(QStringLiteral("heard second %1 before, %2 after").arg(before).arg(after)));
        QVERIFY2(titleShows(player, steps, 8000), "the title does not show steps.mp3's path");
        QVERIFY(player.running());
        if (how == "launch")
            QVERIFY2(second.err.contains("not an MP3 file; not playing " + path), qPrintable("stderr: " + second.err));
    }

    // Named on the desktop: the window's class is the desktop file's name, its icon
    // comes at the desktop's sizes, the sound stream carries the application's name,
    // icon, id and role, and the track's title as its media name; MPRIS gives the track's
    // number and its cover as a picture file in the session's runtime folder, which goes
    // when the player ends.
    void namedOnTheDesktop()
    {
        Player player(x_);
        player.setArguments({desktopFile("tagged.mp3")});
        QVERIFY(player.start());
        QVERIFY2(soundWithin(3000), "the tagged file is not heard");
        const QString id = QString::number(player.window());
        const ToolResult wmClass = runTool("xprop", {"-id", id, "WM_CLASS"});
        QVERIFY(wmClass.ok);
        QCOMPARE(QString::fromLatin1(wmClass.out).trimmed(), "WM_CLASS(STRING) = \"corvanta\", \"corvanta\"");
        // The name goes to the class, not into the window's title.
        const ToolResult title = runTool("xprop", {"-id", id, "_NET_WM_NAME"});
        QCOMPARE(QString::fromUtf8(title.out).trimmed(), "_NET_WM_NAME(UTF8_STRING) = \"Form1\"");
        const ToolResult icon = runTool("xprop", {"-len", "100000000", "-id", id, "_NET_WM_ICON"});
        QVERIFY(icon.ok);
        for (const int size : {16, 32, 48, 64, 128, 256})
            QVERIFY2(icon.out.contains(QStringLiteral("Icon (%1 x %1)").arg(size).toLatin1()),
                     qPrintable(QStringLiteral("no %1 px window icon").arg(size)));

        const ToolResult inputs = runTool("pactl", {"list", "sink-inputs"});
        QVERIFY(inputs.ok);
        QString ours;
        for (const QString& block : QString::fromUtf8(inputs.out).split("Sink Input #"))
            if (block.contains(QStringLiteral("application.process.id = \"%1\"").arg(player.pid())))
                ours = block;
        QVERIFY2(!ours.isEmpty(), "no stream of the player on the sound server");
        for (const QString& property :
             {QStringLiteral("media.name = \"%1\"").arg(QString::fromUtf8(kTaggedTitle)),
              QStringLiteral("application.name = \"Corvanta\""), QStringLiteral("application.icon_name = \"corvanta\""),
              QStringLiteral("application.id = \"org.corvanta.Corvanta\""), QStringLiteral("media.role = \"music\"")})
            QVERIFY2(ours.contains(property), qPrintable("the stream lacks " + property + ":\n" + ours));

        QCOMPARE(playerctl({"metadata", "xesam:trackNumber"}), std::optional<QString>("3"));
        const std::optional<QString> art = playerctl({"metadata", "mpris:artUrl"});
        QVERIFY2(art && QUrl(*art).isLocalFile(), qPrintable("mpris:artUrl: " + art.value_or("(none)")));
        const QString cover = QUrl(*art).toLocalFile();
        QCOMPARE(QFileInfo(cover).absolutePath(), QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).absolutePath());
        QFile coverFile(cover);
        QVERIFY(coverFile.open(QIODevice::ReadOnly));
        QVERIFY2(QImage::fromData(coverFile.readAll()).size() == QSize(2, 2),
                 "the cover is not the tag's 2 x 2 picture");
        x_.requestClose(player.window());
        QVERIFY(player.waitForExit(5000));
        QVERIFY2(!QFileInfo::exists(cover), "the cover's file stayed after the end");
    }
};

E2E_MAIN(DesktopE2E)
#include "tst_desktop_e2e.moc"

/*
 * Runs the player's open, play, stop and pause commands against a fake engine and a fake window,
 * without a real dialog or sound. A command takes its answer from the window's queue, passes calls
 * to the engine, which logs them as text, and writes title, durations, knob and timer values back
 * to the window. The tests then compare that log, the path held for the loaded file and the
 * window's fields. Log comparisons cover order as well as content, so some tests clear the log
 * midway to look at one command alone.
 */
#include "FakeMediaControl.h"
#include "FakePlaybackView.h"
#include "playback/DurationText.h"
#include "playback/LoadedFile.h"
#include "playback/TransportCommands.h"

#include <QTest>

#include <limits>

namespace {

const QString kSong = "/music/song.mp3";
const QString kOther = "/music/other.mp3";

// A player with two good files and two the engine cannot play.
struct Player {
    Player()
    {
        // The lengths lead to the texts expected further down: 186.4 s rounds to 186, which is 3 *
        // 60 + 6 and reads "3:06 min."; 70 s reads "1:10 min.".
        media.files.insert(kSong, {186.4, {}});
        media.files.insert(kOther, {70, {}});
        // Length 0 comes once with a reason and once without, because the title words the two
        // refusals differently.
        media.files.insert("/music/notes.mp3", {0, "not an MP3 file"});
        media.files.insert("/music/empty.mp3", {0, {}});
    }
    // The answer has to be queued before the command runs, since the command asks the view for it
    // on the way. An empty optional stands for a cancelled dialog.
    void open(std::optional<QString> answer)
    {
        view.answers << answer;
        playback::openCommand(file, media, view);
    }
    void play() { playback::playCommand(file, media, view); }

    // All three live as long as the player, so a test can chain commands and see what an earlier
    // one left behind.
    playback::LoadedFile file;
    FakeMediaControl media;
    FakePlaybackView view;
};

}  // namespace

// Qt Test runs the private slots in this order and calls a slot once for each row of the slot with
// the same name plus "_data". A new pair has to be declared here with exactly matching names.
class TestTransport : public QObject {
    Q_OBJECT
private slots:
    void durationTexts_data();
    void durationTexts();
    void chooseAndLoadFile_data();
    void chooseAndLoadFile();
    void openLoadsTheChosenFile();
    void cancelChangesNothing();
    void openPathIsOpenWithoutTheDialog_data();
    void openPathIsOpenWithoutTheDialog();
    void unplayableFile_data();
    void unplayableFile();
    void pathsReachTheEngineUnchanged_data();
    void pathsReachTheEngineUnchanged();
    void commands_data();
    void commands();
    void pause_data();
    void pause();
};

void TestTransport::durationTexts_data()
{
    QTest::addColumn<double>("duration");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("seconds");
    QTest::newRow("186.4") << 186.4 << "3:06 min."
                           << "186";
    QTest::newRow("120: whole minutes") << 120.0 << "2:00 min."
                                        << "120";
    QTest::newRow("70: whole tens of seconds") << 70.0 << "1:10 min."
                                               << "70";
    QTest::newRow("65: one-digit seconds") << 65.0 << "1:05 min."
                                           << "65";
    // Rounding comes before the split into minutes and seconds. The other way round, 59.5 would
    // give 0 minutes and 60 seconds, "0:60".
    QTest::newRow("59.5 rounds up to the even 60") << 59.5 << "1:00 min."
                                                   << "60";
    // This row tells rounding to even from rounding halves up, which would give 151. The halves
    // 59.5 and 151.5 come out the same under both rules.
    QTest::newRow("150.5 rounds down to the even 150") << 150.5 << "2:30 min."
                                                       << "150";
    QTest::newRow("151.5 rounds up to the even 152") << 151.5 << "2:32 min."
                                                     << "152";
    // Minutes are not carried into hours: 3725 = 62 * 60 + 5.
    QTest::newRow("3725: over an hour in minutes") << 3725.0 << "62:05 min."
                                                   << "3725";
    QTest::newRow("0") << 0.0 << "0:00 min."
                       << "0";
    QTest::newRow("59.4") << 59.4 << "0:59 min."
                          << "59";
    // Neither NaN nor infinity has a defined conversion to an integer, so both must be caught
    // before the seconds are split.
    QTest::newRow("NaN counts as 0") << qQNaN() << "0:00 min."
                                     << "0";
    QTest::newRow("infinity counts as 0") << std::numeric_limits<double>::infinity() << "0:00 min."
                                          << "0";
}

void TestTransport::durationTexts()
{
    QFETCH(double, duration);
    QFETCH(QString, total);
    QFETCH(QString, seconds);

    const playback::DurationTexts texts = playback::durationTexts(duration);
    QCOMPARE(texts.total, total);
    QCOMPARE(texts.seconds, seconds);
}

void TestTransport::chooseAndLoadFile_data()
{
    // Qt Test wants the type streamed into a row to match its column, so the rows spell out the
    // optional even around a plain path.
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<QString>("path");  // the loaded file's path afterwards
    QTest::addColumn<QStringList>("calls");

    // The player has kOther loaded before the dialog.
    QTest::newRow("chosen: path, load, stop")
        << std::optional<QString>(kSong) << true << kSong << QStringList{"load " + kSong, "stop"};
    QTest::newRow("cancelled: nothing") << std::optional<QString>() << false << kOther << QStringList{};
    // The dialog's answer is taken as it is, even one the engine cannot play.
    QTest::newRow("unplayable: loaded all the same")
        << std::optional<QString>("/music/notes.mp3") << true << "/music/notes.mp3"
        << QStringList{"load /music/notes.mp3", "stop"};
}

void TestTransport::chooseAndLoadFile()
{
    QFETCH(std::optional<QString>, answer);
    QFETCH(bool, chosen);
    QFETCH(QString, path);
    QFETCH(QStringList, calls);

    Player p;
    // Set directly rather than through open(), which keeps the call log empty until the command
    // under test.
    p.file.path = kOther;
    p.view.answers << answer;
    // The result tells whether a file was chosen, not whether it can be played: the notes.mp3 row
    // expects true.
    QCOMPARE(playback::chooseAndLoadFile(p.file, p.media, p.view), chosen);
    QCOMPARE(p.view.dialogs, 1);
    QCOMPARE(p.file.path, path);
    QCOMPARE(p.media.calls, calls);
}

void TestTransport::openLoadsTheChosenFile()
{
    Player p;
    p.open(kSong);
    QCOMPARE(p.view.dialogs, 1);
    QCOMPARE(p.file.path, kSong);
    QVERIFY(p.file.isLoaded());
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(p.media.calls, (QStringList{"load " + kSong, "stop"}));
    QCOMPARE(p.view.title, kSong);
    QCOMPARE(p.view.duration.total, QString("3:06 min."));
    QCOMPARE(p.view.duration.seconds, QString("186"));
    // Open neither moves the knob nor touches the knob timer or the elapsed timer.
    QCOMPARE(p.view.knob, 128.0f);
    QCOMPARE(p.view.elapsedInterval, 0);
    QVERIFY(p.view.knobFollowing);
}

// A file named from outside (command line, drop, desktop) goes through the same steps as
// one chosen in the dialog, and leaves the same calls, title and texts; no dialog opens.
void TestTransport::openPathIsOpenWithoutTheDialog_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("a good file") << kSong;
    QTest::newRow("not an MP3") << "/music/notes.mp3";
    QTest::newRow("no sound in it") << "/music/empty.mp3";
    QTest::newRow("not there") << "/music/missing.mp3";
}

void TestTransport::openPathIsOpenWithoutTheDialog()
{
    QFETCH(QString, path);
    // Two fresh players start alike, so a difference at the end can only come from how the path
    // was given. Comparing them with each other also covers the refused files without repeating
    // their titles here.
    Player chosen;
    chosen.open(path);
    Player named;
    playback::openPathCommand(named.file, named.media, named.view, path);
    QCOMPARE(named.view.dialogs, 0);
    QCOMPARE(named.media.calls, chosen.media.calls);
    QCOMPARE(named.file.path, chosen.file.path);
    QCOMPARE(named.view.title, chosen.view.title);
    QCOMPARE(named.view.duration.total, chosen.view.duration.total);
    QCOMPARE(named.view.duration.seconds, chosen.view.duration.seconds);
    QCOMPARE(named.view.knob, chosen.view.knob);
}

void TestTransport::cancelChangesNothing()
{
    Player p;
    p.open(kSong);
    p.play();
    // Drops the calls of the first open and play, so the empty log below speaks for the cancel
    // alone.
    p.media.calls.clear();

    p.open(std::nullopt);
    QCOMPARE(p.view.dialogs, 2);
    QCOMPARE(p.media.calls, QStringList{});  // no load, no stop: playback goes on
    QCOMPARE(p.file.path, kSong);
    QCOMPARE(p.view.title, kSong);
    QCOMPARE(p.view.duration.total, QString("3:06 min."));
    QCOMPARE(p.view.duration.seconds, QString("186"));

    // The file loaded before the cancel still plays.
    p.play();
    QCOMPARE(p.media.calls, QStringList{"play"});
}

// A refusal names only the last part of the path, while a file that opens shows its whole path as
// the title.
void TestTransport::unplayableFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("not an MP3") << "/music/notes.mp3"
                                << "Cannot play notes.mp3: not an MP3 file";
    QTest::newRow("missing") << "/music/gone.mp3"
                             << "Cannot play gone.mp3: file not found";
    // The engine gives no error text here, so the zero length alone marks the file as unplayable
    // and the player supplies the reason.
    QTest::newRow("no length, no reason") << "/music/empty.mp3"
                                          << "Cannot play empty.mp3: it holds no sound";
}

void TestTransport::unplayableFile()
{
    QFETCH(QString, path);
    QFETCH(QString, title);

    Player p;
    // A good file is opened and played first, so the refusal has to replace a real title and "3:06
    // min." rather than match values that were there from the start.
    p.open(kSong);
    p.play();
    p.open(path);
    QCOMPARE(p.view.title, title);
    QCOMPARE(p.view.duration.total, QString("0:00 min."));
    QCOMPARE(p.view.duration.seconds, QString("0"));
    QVERIFY(!p.file.isLoaded());     // nothing is loaded
    QCOMPARE(p.media.loaded, path);  // the engine was asked with the path as it is

    // Play does nothing; the next good file plays normally.
    p.media.calls.clear();
    // Play on a loaded file sets the interval to 1 and the knob to 130. Starting from 0 and 200
    // shows that this Play left both alone.
    p.view.elapsedInterval = 0;
    p.view.knob = 200;
    p.play();
    QCOMPARE(p.media.calls, QStringList{});
    QCOMPARE(p.view.elapsedInterval, 0);
    QCOMPARE(p.view.knob, 200.0f);
    p.open(kOther);
    QCOMPARE(p.view.title, kOther);
    QCOMPARE(p.view.duration.total, QString("1:10 min."));
    p.play();
    // The log was cleared before the refused Play, so this list also shows that it added nothing.
    QCOMPARE(p.media.calls, (QStringList{"load " + kOther, "stop", "play"}));
}

void TestTransport::pathsReachTheEngineUnchanged_data()
{
    QTest::addColumn<QString>("path");
    QString longPath = "/music";
    // Grows from 6 characters by 26 a round and stops at 604 after 23 rounds; with the file name
    // the path has 613.
    while (longPath.size() < 600)
        longPath += "/a folder with a long name";
    QTest::newRow("600 characters") << longPath + "/song.mp3";
    QTest::newRow("Cyrillic, CJK, emoji") << QString::fromUtf8("/музыка/歌曲 🎵/песня.mp3");
    // Trimming the path anywhere on the way would break this row.
    QTest::newRow("spaces at the end") << "/music/song.mp3  ";
    // The accent is a separate code point after the e. Composing the two into one letter would
    // make a different string, and the comparisons would fail.
    QTest::newRow("Arabic and combining marks") << QString::fromUtf8("/موسيقى/cafe\u0301 ♫.mp3");
}

void TestTransport::pathsReachTheEngineUnchanged()
{
    QFETCH(QString, path);
    Player p;
    p.media.files.insert(path, {65, {}});
    p.open(path);
    QCOMPARE(p.media.loaded, path);
    QCOMPARE(p.file.path, path);
    QCOMPARE(p.view.title, path);
    QCOMPARE(p.view.duration.total, QString("1:05 min."));
}

void TestTransport::commands_data()
{
    QTest::addColumn<QString>("command");  // "open" answers the dialog with a cancel
    QTest::addColumn<QString>("path");     // the loaded file
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<int>("dialogs");
    QTest::addColumn<float>("knob");
    QTest::addColumn<int>("elapsedInterval");
    QTest::addColumn<bool>("knobFollowing");

    // The view starts with the knob at 200, the knob timer off and the elapsed timer at
    // 250 ms, so that any change a command makes to them shows.
    QTest::newRow("Open, cancelled") << "open" << kSong << QStringList{} << 1 << 200.0f << 250 << false;
    QTest::newRow("Play without a file: nothing")
        << "play" << QString() << QStringList{} << 0 << 200.0f << 250 << false;
    // Play puts the knob at 130, the left end of its track, and switches its timer on.
    QTest::newRow("Play") << "play" << kSong << QStringList{"play"} << 0 << 130.0f << 1 << true;
    // Stop halts the engine before it seeks to 0, and the list fixes that order. The interval of
    // 250 and the switched-off knob timer stay as the test set them.
    QTest::newRow("Stop: the timers go on")
        << "stop" << kSong << QStringList{"stop", "seek 0"} << 0 << 130.0f << 250 << false;
}

void TestTransport::commands()
{
    QFETCH(QString, command);
    QFETCH(QString, path);
    QFETCH(QStringList, calls);
    QFETCH(int, dialogs);
    QFETCH(float, knob);
    QFETCH(int, elapsedInterval);
    QFETCH(bool, knobFollowing);

    Player p;
    p.file.path = path;
    p.view.knob = 200;
    p.view.knobFollowing = false;
    p.view.elapsedInterval = 250;
    // Any name other than "open" and "play" runs Stop, so a new command needs a branch of its own
    // here.
    if (command == "open")
        p.open(std::nullopt);
    else if (command == "play")
        p.play();
    else
        playback::stopCommand(p.media, p.view);
    QCOMPARE(p.media.calls, calls);
    QCOMPARE(p.view.dialogs, dialogs);
    QCOMPARE(p.view.knob, knob);
    QCOMPARE(p.view.elapsedInterval, elapsedInterval);
    QCOMPARE(p.view.knobFollowing, knobFollowing);
    QCOMPARE(p.file.path, path);  // no command but Open changes the loaded file
}

void TestTransport::pause_data()
{
    QTest::addColumn<double>("position");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("playing") << 2.5 << QStringList{"pause"};
    // Pins the limit at zero itself: a check on whole seconds would take this position for
    // stopped.
    QTest::newRow("just started") << 0.001 << QStringList{"pause"};
    QTest::newRow("stopped: nothing") << 0.0 << QStringList{};
    QTest::newRow("negative: nothing") << -1.0 << QStringList{};
}

void TestTransport::pause()
{
    QFETCH(double, position);
    QFETCH(QStringList, calls);
    FakeMediaControl media;
    FakePlaybackView view;
    // The position is all the test sets up, and it decides the outcome: above 0 the engine is
    // paused, at 0 or below it gets no call.
    media.setPosition(position);
    playback::pauseCommand(media, view);
    QCOMPARE(media.calls, calls);
}

// The include that follows brings in the code moc generates for the Q_OBJECT class above. It has
// to come after the class, which is defined in this source file and not in a header.
QTEST_MAIN(TestTransport)
#include "tst_transport.moc"

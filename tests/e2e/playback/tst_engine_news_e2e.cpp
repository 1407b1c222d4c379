// What the window shows of the engine's news, through the built player: a long file whose
// length takes a scan is opened while the window stays live (the title scrolls on, the
// durations follow, Play right after Open plays), and playback without sound says so in
// the title for as long as it lasts: no server, a server lost and back, a file that ends
// early, a file whose share stops answering.
#include "E2eMain.h"
#include "Fixtures.h"
#include "Geometry.h"
#include "OpenDialog.h"
#include "Player.h"
#include "PrivatePulse.h"
#include "Readouts.h"
#include "Recorder.h"
#include "Screenshot.h"
#include "StallingShare.h"
#include "Tools.h"
#include "Wait.h"
#include "XDisplay.h"

#include "engine/Engine.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace e2e;
namespace g = e2e::geometry;
namespace ro = e2e::readouts;

namespace {

constexpr double kClearFit = 0.97;

// The duration text the window shows for a length, as "m:ss min." with whole seconds.
QString minutesText(double seconds)
{
    const long whole = std::lrint(seconds);
    return QStringLiteral("%1:%2 min.").arg(whole / 60).arg(whole % 60, 2, 10, QChar('0'));
}

double engineDuration(const QString& path)
{
    engine::EngineOptions o;
    o.output = engine::EngineOptions::Output::Silent;
    engine::Engine e(o);
    e.open(QFile::encodeName(path).toStdString());
    e.sync(std::chrono::seconds(30));
    return e.duration();
}

}  // namespace

class EngineNewsE2E : public QObject {
    Q_OBJECT

    XDisplay x_;
    Recorder rec_;

    bool titleShows(Player& player, const QString& text, int ms)
    {
        return waitUntil([&] { return ro::titleFit(player.shot(), text) >= kClearFit; }, ms, 150);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(x_.isOpen(), "no X server: run inside tests/session.sh");
        QVERIFY2(rec_.start(), "parec records nothing from testsink.monitor");
    }

    // 3 hours of VBR without a header: its frames are counted by the file's reader, through
    // a buffer, in a few milliseconds (too fast to be seen from outside; that the window
    // lives while the engine waits for a file is shown by the stalled share's title); the
    // file's exact duration shows, and Play pressed at once plays.
    void longFileOpensWhileTheWindowLives()
    {
        const QString file = fixtures::engineFile("long-3h.mp3");
        const double pieces = 1080 * engineDuration(fixtures::engineFile("long-piece.mp3"));
        const QString expected = minutesText(pieces);
        // Three-digit minutes run past the box the readout is read in, and the label may
        // cut the text off: the text is matched as a part, in a wider box.
        const QRect wide = g::kDurationText.adjusted(0, 0, 40, 0);
        Player player(x_);
        QVERIFY(player.start());
        QVERIFY2(openDialog::openFile(player, file), "no \"Open File\" dialog took the path");
        QVERIFY(player.click(g::kPlay));
        QImage shot;
        const bool shown = waitUntil(
            [&] {
                shot = player.shot();
                return text::score(shot, wide, expected, text::kDuration, text::Fit::Part) >= kClearFit;
            },
            20000, 0);
        if (!shown)
            shot.save(QDir::temp().filePath("engine-news-long.png"));
        QVERIFY2(shown, qPrintable("duration text: " + ro::lastMiss() + ", expected " + expected));
        QVERIFY2(waitUntil([&] { return !rec_.next(0, 100).silent(); }, 3000, 0),
                 "Play right after Open: nothing reaches the sound server");
        QVERIFY2(titleShows(player, file, 8000), "the title does not show the file's path");
    }

    // Without a server the title says so while playing; a server lost while playing is
    // said at once, and once it is back (started again) the title shows the file again.
    void soundProblemsShowInTheTitle()
    {
        const QString file = fixtures::engineFile("markers.mp3");
        {
            Player player(x_, {"PULSE_SERVER=unix:/nonexistent/corvanta/native"});
            QVERIFY(player.start());
            QVERIFY(openDialog::openFile(player, file));
            QVERIFY(player.click(g::kPlay));
            QVERIFY2(titleShows(player, "Playing without sound: no sound server", 8000),
                     "no word of the missing sound server");
        }
        enginetest::PrivatePulse pulse;
        QVERIFY(pulse.start());
        Player player(x_, {QString::fromStdString("PULSE_SERVER=" + pulse.address())});
        QVERIFY(player.start());
        QVERIFY(openDialog::openFile(player, file));
        QVERIFY(player.click(g::kPlay));
        QVERIFY2(titleShows(player, file, 8000), "the title does not show the file's path");
        pulse.kill();
        QVERIFY2(titleShows(player, "Playing without sound: the sound server went away", 8000),
                 "no word of the lost sound server");
        QVERIFY(pulse.start());
        QVERIFY2(titleShows(player, file, 10000), "the title does not show the file again once sound is back");
    }

    // A file cut short while it plays (an interrupted copy): the title says it ends early.
    void fileEndingEarlyShowsInTheTitle()
    {
        QTemporaryDir dir;
        const QString copy = dir.filePath("cut.mp3");
        QVERIFY(QFile::copy(fixtures::engineFile("markers.mp3"), copy));
        Player player(x_);
        QVERIFY(player.start());
        QVERIFY(openDialog::openFile(player, copy));
        QVERIFY(player.click(g::kPlay));
        QVERIFY(waitUntil([&] { return !rec_.next(0, 100).silent(); }, 3000, 0));
        QVERIFY(QFile::resize(copy, QFileInfo(copy).size() / 10));
        QVERIFY2(titleShows(player, "cut.mp3: the file ends early (damaged or cut short)", 10000),
                 "no word of the file that ended early");
    }

    // A file on a share that stops answering while it plays: a seek into the part the share
    // holds waits for bytes that do not come, and the title says so; once the share answers
    // again the file plays on from there and the title shows its path again.
    void stalledFileShowsInTheTitle()
    {
        const enginetest::StallingShare share(fixtures::engineFile("cbr-3min.mp3").toStdString(), 400'000, 65'536);
        if (!share.mounted())
            QSKIP("no FUSE file system could be mounted (needs /dev/fuse, fusermount and python3-fusepy)");
        const QString file = QString::fromStdString(share.path());
        Player player(x_);
        QVERIFY(player.start());
        QVERIFY(openDialog::openFile(player, file));
        QVERIFY(player.click(g::kPlay));
        QVERIFY2(waitUntil([&] { return !rec_.next(0, 100).silent(); }, 3000, 0), "the share's file is not heard");
        QVERIFY2(titleShows(player, file, 8000), "the title does not show the file's path");
        // Right: 5 s on, past what the share has answered so far.
        QVERIFY(runTool("xdotool", {"windowactivate", "--sync", QString::number(player.window()), "key",
                                    "--clearmodifiers", "Right"})
                    .ok);
        QVERIFY2(
            titleShows(player, "cbr-3min.mp3: the file does not answer (its disk or network share has stopped)", 15000),
            "no word of the file that does not answer");
        QVERIFY(!share.released());
        share.release();
        QVERIFY2(titleShows(player, file, 10000), "the title does not show the file again once its bytes come");
        QVERIFY2(waitUntil([&] { return !rec_.next(0, 100).silent(); }, 3000, 0), "no sound once the share answers");
    }
};

E2E_MAIN(EngineNewsE2E)
#include "tst_engine_news_e2e.moc"

// What `./dev.sh run` shows on a machine without a display, run inside tests/session.sh:
// the built player driven from outside as a user would. It starts the player, clicks Open,
// types the bundled track's path into the "Open File" dialog, clicks Play, lets it play
// 4 s, saves a screenshot of the window, closes the player as a window manager would and
// says what it saw. Exit status 0 when every step worked; otherwise it names the steps
// that did not and exits 1.
//
//   corvanta-demo PNG     the screenshot goes to PNG
#include "Geometry.h"
#include "OpenDialog.h"
#include "Player.h"
#include "Recorder.h"
#include "Tools.h"
#include "XDisplay.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace {

constexpr int kPlayMs = 4000;
constexpr int kCloseMs = 5000;

void say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
}

int fail(const QString& why)
{
    std::fflush(stdout);
    std::fprintf(stderr, "corvanta-demo: %s\n", qPrintable(why));
    return 1;
}

// The player inherits the demo's standard output and error when it starts; for that moment
// they point at a log file, so what the player prints is shown only when a step fails.
class LogForChild {
public:
    explicit LogForChild(const QString& path)
    {
        std::fflush(stdout);
        std::fflush(stderr);
        const int log = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (log < 0)
            return;
        saved_[0] = ::dup(STDOUT_FILENO);
        saved_[1] = ::dup(STDERR_FILENO);
        ::dup2(log, STDOUT_FILENO);
        ::dup2(log, STDERR_FILENO);
        ::close(log);
    }
    ~LogForChild()
    {
        for (int fd : {STDOUT_FILENO, STDERR_FILENO}) {
            int& saved = saved_[fd - STDOUT_FILENO];
            if (saved >= 0) {
                ::dup2(saved, fd);
                ::close(saved);
            }
        }
    }
    LogForChild(const LogForChild&) = delete;
    LogForChild& operator=(const LogForChild&) = delete;

private:
    int saved_[2] = {-1, -1};
};

bool isAscii(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    }
    return true;
}

QString level(double db)
{
    return db <= e2e::kSilence ? QStringLiteral("-inf") : QString::number(db, 'f', 1);
}

// Seconds recorded and the RMS level of each channel, as one line.
QString summary(const e2e::Sound& sound)
{
    return QStringLiteral("%1 s recorded, RMS left %2 dB, right %3 dB%4")
        .arg(double(sound.frames()) / e2e::kRate, 0, 'f', 1)
        .arg(level(sound.db(0)), level(sound.db(1)), sound.silent() ? QStringLiteral(" (silence)") : QString());
}

int demo(const QString& png)
{
    QTemporaryDir work;
    if (!work.isValid())
        return fail("cannot make a temporary folder");
    QString track = QStringLiteral(CORVANTA_DEMO_TRACK);
    if (!QFileInfo(track).isFile())
        return fail("there is no demo track at " + track);
    // xdotool types ASCII only: a path with other characters is typed as a copy's path.
    if (!isAscii(track)) {
        const QString copy = work.filePath("demo.mp3");
        if (!QFile::copy(track, copy))
            return fail("cannot copy the demo track to " + copy);
        track = copy;
    }

    e2e::XDisplay x;
    if (!x.isOpen())
        return fail("cannot open the X display \"" + qEnvironmentVariable("DISPLAY") + "\"");
    const QString log = work.filePath("corvanta.log");
    const auto playerOutput = [&] {
        QFile f(log);
        if (f.open(QIODevice::ReadOnly) && f.size() > 0)
            say("The player's output:\n" + QString::fromLocal8Bit(f.readAll()).trimmed());
    };

    e2e::Player player(x);
    bool shown;
    {
        LogForChild toLog(log);
        shown = player.start();
    }
    if (!shown) {
        playerOutput();
        return fail("the player showed no window within 10 s");
    }
    QTest::qWait(500);

    QStringList missing;
    std::optional<e2e::Recorder> recorder;
    bool opened = false, soundServer = false;
    player.click(e2e::geometry::kOpen);
    if (e2e::openDialog::waitShown().isEmpty()) {
        missing << "clicking Open showed no \"Open File\" dialog, so no track was opened or played";
    } else if (!e2e::openDialog::choose(track)) {
        missing << "the \"Open File\" dialog did not take the track's path, so nothing was played";
    } else {
        opened = true;
        soundServer = e2e::runTool("pactl", {"info"}).ok;
        if (soundServer) {
            recorder.emplace();
            if (!recorder->start()) {
                missing << "recording the sound server's null sink did not start";
                recorder.reset();
            }
        }
        player.click(e2e::geometry::kPlay);
        QTest::qWait(kPlayMs);
    }

    const QImage shot = player.shot();
    if (shot.isNull() || !shot.save(png, "PNG"))
        missing << "the screenshot failed";
    // What reached the null sink from the recorder's start (before Play) until now.
    e2e::Sound heard;
    const bool recorded = recorder.has_value();
    if (recorded)
        heard = recorder->read(0, recorder->frames());
    recorder.reset();

    // The window manager's close request: WM_PROTOCOLS / WM_DELETE_WINDOW.
    x.requestClose(player.window());
    if (!player.waitForExit(kCloseMs))
        missing << QStringLiteral("the player did not end within %1 s of a close request").arg(kCloseMs / 1000);
    else if (player.exitCode() != 0)
        missing << QStringLiteral("the player did not end cleanly on a close request (%1)")
                       .arg(player.exitCode() < 0 ? QStringLiteral("it crashed")
                                                  : QStringLiteral("status %1").arg(player.exitCode()));

    say("Screenshot of the player: " + QFileInfo(png).absoluteFilePath());
    if (opened) {
        say(QStringLiteral("Played for %1 s: %2").arg(kPlayMs / 1000).arg(track));
        if (!soundServer) {
            say("No sound server: the player played on its silent clock (the screenshot shows the elapsed seconds).");
        } else if (recorded) {
            say("The private sound server's null sink received: " + summary(heard));
            if (heard.silent())
                missing << "no sound reached the sound server";
        }
    }
    if (missing.isEmpty())
        return 0;
    for (const QString& m : missing)
        say("Not shown: " + m + ".");
    playerOutput();
    return 1;
}

}  // namespace

int main(int argc, char* argv[])
{
    // The demo itself stays off the session's screen; the player it starts gets xcb.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: corvanta-demo PNG\n");
        return 64;
    }
    return demo(QString::fromLocal8Bit(argv[1]));
}

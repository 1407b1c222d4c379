#include "player/PlayerWindow.h"

#include "desktop/CommandLine.h"
#include "desktop/HandedFiles.h"
#include "desktop/LocalFile.h"
#include "desktop/MprisService.h"
#include "desktop/SingleInstance.h"
#include "drawing/DrawingThreads.h"
#include "media/MediaEngine.h"
#include "screenreaders/ScreenReaders.h"
#include "windowing/CloseRequests.h"
#include "windowing/FrameTransfer.h"
#include "windowing/PlatformChoice.h"

#include <QApplication>

#include <cstdio>
#include <malloc.h>
#include <optional>

namespace {

QStringList argumentsOf(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

void printLine(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    if (!text.endsWith('\n'))
        std::fputc('\n', stream);
}

// --help, --version and a bad command line are answered before anything else starts:
// no display, no bus, no sound server. The status to end with, or nothing to go on.
std::optional<int> answeredAtOnce(const desktop::CommandLine& line)
{
    switch (line.action) {
    case desktop::CommandLine::Action::Print: printLine(stdout, line.output); return 0;
    case desktop::CommandLine::Action::Fail: printLine(stderr, "corvanta: " + line.reason); return desktop::kUsageError;
    case desktop::CommandLine::Action::Run: break;
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char* argv[])
{
    const desktop::CommandLine line = desktop::parseCommandLine(argumentsOf(argc, argv));
    if (const std::optional<int> status = answeredAtOnce(line))
        return *status;

    platform::choosePlatformForOutline();
    // Two heaps for all threads: glibc would give each of Qt's short-lived pool threads one
    // of its own, which stay mapped and part-filled to the end for a few allocations each.
    mallopt(M_ARENA_MAX, 2);
    // Free space at a heap's top goes back to the system past 128 KiB, always: glibc would
    // raise that bar to twice each large block freed (a 0.5 MB image makes it 1 MB), and
    // keep what the "Open File" dialog left at the top for the rest of the run.
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    platform::sendFramesInRequests();
    QApplication app(argc, argv);
    platform::drawWithOneHelperThread();
    // The window hides to the tray without ending anything; it ends through Unload or "X".
    QApplication::setQuitOnLastWindowClosed(false);
    // The desktop file and the window's class, by which docks find the icon and the name
    // "Corvanta". No display name: Qt would append it to every window's title.
    QApplication::setApplicationName(QStringLiteral("corvanta"));
    QGuiApplication::setDesktopFileName(QStringLiteral("corvanta"));
    platform::installScreenReaderSupport();

    // One player per session: a later launch hands its files to the first and ends. Files
    // that hold no MP3 would stop what the first plays for an error: that launch only
    // brings the window to the front.
    desktop::SingleInstance instance;
    const QStringList files = desktop::filesToPlay(line.files);
    const bool playable = line.files.isEmpty() || desktop::holdsMp3(files);
    const desktop::SingleInstance::Role role = instance.claim(playable ? line.files : QStringList());
    if (role == desktop::SingleInstance::Role::HandedOver) {
        if (!playable)
            printLine(stderr, "corvanta: not an MP3 file; not playing " + line.files.join(' '));
        return 0;
    }

    // The engine ends before anything it uses: here after the window on every way out
    // through the event loop, and at once when the display goes.
    std::optional<media::MediaEngine> media(std::in_place);
    PlayerWindow window(*media);
    QObject::connect(&window, &platform::Form::unloaded, &app, [] { platform::endProgram(); });
    platform::closeOnTerminationSignals(window);
    platform::stopBeforeDisplayLossExit([&media] { media.reset(); });
    desktop::MprisService mpris(window, *media);
    if (role == desktop::SingleInstance::Role::First)
        mpris.publish(instance.bus());

    window.show();
    window.playFiles(files);
    return app.exec();
}

#include "windowing/CloseRequests.h"

#include "windowing/X11Connection.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QWidget>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

constexpr std::array kCloseSignals = {SIGTERM, SIGINT, SIGHUP};

int signalPipe[2] = {-1, -1};  // written by the handler, read on the UI thread

// Async-signal-safe: one write of one byte, errno kept.
void onCloseSignal(int signal)
{
    const int saved = errno;
    const char byte = char(signal);
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

void drainSignalPipe()
{
    std::array<char, 64> bytes;
    while (::read(signalPipe[0], bytes.data(), bytes.size()) > 0) {
    }
}

std::function<void()>& displayLossStop()
{
    static std::function<void()> stop;
    return stop;
}

QtMessageHandler previousHandler = nullptr;

bool displayLost()
{
    xcb_connection_t* connection = x11::connection();
    return connection && xcb_connection_has_error(connection);
}

// Qt warns that the X connection broke just before it calls exit(1); any warning on the
// UI thread while the connection is broken is taken as that moment.
void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (previousHandler)
        previousHandler(type, context, text);
    const QCoreApplication* app = QCoreApplication::instance();
    if (type == QtDebugMsg || type == QtInfoMsg || !app || QThread::currentThread() != app->thread() || !displayLost())
        return;
    if (std::function<void()> stop = std::exchange(displayLossStop(), nullptr))
        stop();
    std::exit(0);
}

}  // namespace

void closeOnTerminationSignals(QWidget& window)
{
    if (signalPipe[0] >= 0 || ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
        drainSignalPipe();
        window.close();
    });
    struct sigaction action {};
    action.sa_handler = onCloseSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int signal : kCloseSignals)
        sigaction(signal, &action, nullptr);
}

void stopBeforeDisplayLossExit(std::function<void()> stop)
{
    displayLossStop() = std::move(stop);
    if (!previousHandler)
        previousHandler = qInstallMessageHandler(onMessage);
}

}  // namespace platform

#pragma once

#include <functional>

class QWidget;

namespace platform {

// Turns SIGTERM, SIGINT and SIGHUP into a close request of `window`, as the window manager
// would make: the window's close path runs on the UI thread (a self-pipe written by the
// signal handler and read by a socket notifier), and the program ends as it does after
// any close request, with status 0. Call it once, after the window exists.
void closeOnTerminationSignals(QWidget& window);

// Runs `stop` on the UI thread when the X connection is lost, before the program ends.
// Qt's X platform ends the program itself when its connection breaks (it warns, then calls
// exit()), and exit() tears down static objects while other threads may still use them;
// `stop` is the place to end those threads first. The program then ends with status 0.
void stopBeforeDisplayLossExit(std::function<void()> stop);

}  // namespace platform

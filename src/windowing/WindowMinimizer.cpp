/*
 * An event filter on the window clears the flag that minimize() sets, so showInFront() hides the
 * window first only when no activation came in between.
 */
#include "windowing/WindowMinimizer.h"

#include "windowing/WindowSystem.h"

#include <QEvent>
#include <QWidget>

namespace platform {

WindowMinimizer::WindowMinimizer(QWidget& window) : QObject(&window), window_(window)
{
    window.installEventFilter(this);
}

void WindowMinimizer::minimize()
{
    minimizedUnseen_ = onWayland();
    window_.showMinimized();
}

void WindowMinimizer::showInFront()
{
    if (minimizedUnseen_) {
        minimizedUnseen_ = false;
        window_.hide();
    }
    window_.showNormal();
    window_.raise();
    window_.activateWindow();
}

bool WindowMinimizer::eventFilter(QObject*, QEvent* event)
{
    // ActivationChange also comes when the window loses activation, hence the second test.
    if (event->type() == QEvent::ActivationChange && window_.isActiveWindow())
        minimizedUnseen_ = false;
    return false;
}

}  // namespace platform

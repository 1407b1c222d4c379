/*
 * Turns presses and releases on Qt's own tray window into clicks, through an event filter on the
 * whole application. A press is swallowed and its button kept in pressed_; the release must match
 * that button and fall inside the icon before the handler is called. Events of other widgets pass
 * on untouched.
 */
#include "tray/IconReleases.h"

#include "tray/TrayIcon.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace tray {

namespace {

// Qt's XEmbed tray icon window (qsystemtrayicon_x11.cpp).
bool isIconWindow(const QObject* watched)
{
    return watched->isWidgetType() && watched->inherits("QSystemTrayIconSys");
}

std::optional<TrayClick> clickOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return TrayClick::Left;
    case Qt::RightButton: return TrayClick::Right;
    default: return std::nullopt;
    }
}

}  // namespace

IconReleases::IconReleases(Handler onClick, QObject* parent) : QObject(parent), onClick_(std::move(onClick))
{
    // Qt creates the icon window itself, so the filter sits on the application and picks out
    // events by their receiver.
    qApp->installEventFilter(this);
}

IconReleases::~IconReleases()
{
    qApp->removeEventFilter(this);
}

bool IconReleases::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
        return false;
    if (!isIconWindow(watched))
        return false;
    const auto& mouse = *static_cast<QMouseEvent*>(event);
    if (type != QEvent::MouseButtonRelease) {
        // With left (1) held, a right press (2) gives buttons() 3, not 2: pressed_ becomes 0 and
        // neither release clicks.
        pressed_ = mouse.buttons() == mouse.button() ? int(mouse.button()) : 0;  // one button alone
        return true;                                                             // Qt's icon would activate on it
    }
    const bool over = static_cast<QWidget*>(watched)->rect().contains(mouse.position().toPoint());
    const std::optional<TrayClick> click = clickOf(mouse.button());
    const bool released = pressed_ == int(mouse.button());
    pressed_ = 0;
    if (released && over && click && onClick_)
        onClick_(*click);
    return true;
}

}  // namespace tray

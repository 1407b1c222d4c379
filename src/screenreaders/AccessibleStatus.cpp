/*
 * Looks up the owner's status again for each question about name, text or validity, so a changed
 * status needs no update here. Place, window and visibility come from the owner widget instead and
 * ask only that it is alive. A reader gets the same text as the Value and through the text
 * interface.
 */
#include "screenreaders/AccessibleStatus.h"

#include "controls/AccessibleTraits.h"

namespace platform {

namespace {

// The result points into the owner's traits, so use it within the call and do not store it.
const AccessibleStatus* statusOf(const QWidget* owner)
{
    const AccessibleTraits* traits = AccessibleTraits::of(owner);
    return traits && traits->status ? &*traits->status : nullptr;
}

}  // namespace

bool AccessibleStatusInterface::isValid() const
{
    // False both when the owner is gone and when its traits no longer hold a status.
    return statusOf(owner_.data()) != nullptr;
}

QWindow* AccessibleStatusInterface::window() const
{
    return owner_ ? owner_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* AccessibleStatusInterface::parent() const
{
    return QAccessible::queryAccessibleInterface(owner_.data());
}

QString AccessibleStatusInterface::shownText() const
{
    const AccessibleStatus* status = statusOf(owner_.data());
    return status ? status->text : QString();
}

QString AccessibleStatusInterface::text(QAccessible::Text t) const
{
    const AccessibleStatus* status = statusOf(owner_.data());
    if (!status)
        return {};
    if (t == QAccessible::Name)
        return status->name;
    return t == QAccessible::Value ? status->text : QString();
}

QRect AccessibleStatusInterface::rect() const
{
    // QPoint() is the owner's top left corner.
    return owner_ ? QRect(owner_->mapToGlobal(QPoint()), owner_->size()) : QRect();
}

QAccessible::State AccessibleStatusInterface::state() const
{
    QAccessible::State s;
    s.invisible = !owner_ || !owner_->isVisible();
    s.readOnly = true;
    return s;
}

void* AccessibleStatusInterface::interface_cast(QAccessible::InterfaceType type)
{
    return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this) : nullptr;
}

}  // namespace platform

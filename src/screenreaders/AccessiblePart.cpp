/*
 * Answers for one drawn button by finding it in the owner's current traits at each question, so a
 * changed name or area shows at once. The name, place and press all go through part(), which gives
 * null when the traits or that index are no longer there. Window and state depend on the owner
 * widget alone.
 */
#include "screenreaders/AccessiblePart.h"

#include "controls/AccessibleTraits.h"
#include "screenreaders/SyntheticClick.h"

namespace platform {

// The QPointer turns null by itself when the owner is destroyed.
AccessiblePartInterface::AccessiblePartInterface(QWidget& owner, std::size_t index) : owner_(&owner), index_(index) {}

const AccessiblePart* AccessiblePartInterface::part() const
{
    const AccessibleTraits* traits = AccessibleTraits::of(owner_.data());
    if (!traits || index_ >= traits->parts.size())
        return nullptr;
    return &traits->parts[index_];
}

bool AccessiblePartInterface::isValid() const
{
    return part() != nullptr;
}

QWindow* AccessiblePartInterface::window() const
{
    return owner_ ? owner_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* AccessiblePartInterface::parent() const
{
    return QAccessible::queryAccessibleInterface(owner_.data());
}

QString AccessiblePartInterface::text(QAccessible::Text t) const
{
    const AccessiblePart* p = part();
    return p && t == QAccessible::Name ? p->name : QString();
}

QRect AccessiblePartInterface::rect() const
{
    const AccessiblePart* p = part();
    if (!p)
        return {};
    // The area is in the owner's coordinates, and only its corner needs mapping: with the owner at
    // (200, 100) on the screen, an area at (10, 5) starts at (210, 105).
    return {owner_->mapToGlobal(p->area.topLeft()), p->area.size()};
}

QAccessible::State AccessiblePartInterface::state() const
{
    QAccessible::State s;
    s.invisible = !owner_ || !owner_->isVisible();
    s.disabled = owner_ && !owner_->isEnabled();
    return s;
}

void* AccessiblePartInterface::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList AccessiblePartInterface::actionNames() const
{
    return {pressAction()};
}

void AccessiblePartInterface::doAction(const QString& actionName)
{
    // The centre is worked out now, so the pointer into the traits is not needed when the click is
    // delivered later.
    if (const AccessiblePart* p = part(); p && actionName == pressAction())
        clickLater(*owner_, p->area.center());
}

}  // namespace platform

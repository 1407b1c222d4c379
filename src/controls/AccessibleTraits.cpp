#include "controls/AccessibleTraits.h"

#include <QWidget>

namespace platform {

AccessibleTraits::AccessibleTraits(QWidget& owner, AccessibleKind kind) : QObject(&owner), kind(kind) {}

AccessibleTraits* AccessibleTraits::of(const QObject* object)
{
    if (!object)
        return nullptr;
    return object->findChild<AccessibleTraits*>(QString(), Qt::FindDirectChildrenOnly);
}

AccessibleTraits& describeForScreenReaders(QWidget& widget, AccessibleKind kind, const QString& name)
{
    // The traits first: naming the widget may already make its interface, which must see them.
    AccessibleTraits* traits = AccessibleTraits::of(&widget);
    if (!traits)
        traits = new AccessibleTraits(widget, kind);
    traits->kind = kind;
    widget.setAccessibleName(name);
    return *traits;
}

}  // namespace platform

/*
 * Hooks AccessibleControl into Qt's lookup of accessible interfaces.
 */
#include "screenreaders/ScreenReaders.h"

#include "screenreaders/AccessibleControl.h"

#include <QAccessible>
#include <QWidget>

namespace platform {

namespace {

QAccessibleInterface* describedControl(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || !AccessibleTraits::of(widget))
        return nullptr;
    return new AccessibleControl(*widget);
}

}  // namespace

void installScreenReaderSupport()
{
    QAccessible::installFactory(describedControl);
}

}  // namespace platform

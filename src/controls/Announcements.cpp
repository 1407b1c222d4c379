/*
 * Turns changes of a control's text, value or status into Qt accessibility events. The text and
 * value paths stop at heard(), and the text path reads the new text from the widget itself, so a
 * caller changes the control first and passes the old text. The status path keeps its text in the
 * widget's traits and updates it even while no screen reader is active.
 */
#include "controls/Announcements.h"

#include "controls/AccessibleTraits.h"
#include "controls/Label.h"
#include "controls/ScrollingCaption.h"
#include "controls/TextBox.h"

#include <QAccessible>
#include <QWidget>

#include <cmath>
#include <utility>

namespace platform {

namespace {

// An event's object is looked up, and its interface made, when the event is sent; so
// none is sent for a widget before it has its traits, which would leave it a plain one.
bool heard(const QWidget& widget)
{
    return QAccessible::isActive() && AccessibleTraits::of(&widget);
}

}  // namespace

QString shownTextOf(const QWidget& widget)
{
    if (const auto* label = dynamic_cast<const Label*>(&widget))
        return label->caption();
    if (const auto* caption = dynamic_cast<const ScrollingCaption*>(&widget))
        return caption->caption();
    if (const auto* box = dynamic_cast<const TextBox*>(&widget))
        return box->text();
    return {};
}

void announceTextChange(QWidget& widget, const QString& before)
{
    if (!heard(widget))
        return;
    QAccessibleTextUpdateEvent update(&widget, 0, before, shownTextOf(widget));
    QAccessible::updateAccessibility(&update);
}

void announceValueChange(QWidget& widget, double value)
{
    if (!heard(widget))
        return;
    QAccessibleValueChangeEvent change(&widget, value);
    QAccessible::updateAccessibility(&change);
}

void announceStatus(QWidget& widget, const QString& text)
{
    AccessibleTraits* traits = AccessibleTraits::of(&widget);
    if (!traits || !traits->status || traits->status->text == text)
        return;
    const QString before = std::exchange(traits->status->text, text);
    QAccessibleInterface* control = QAccessible::isActive() ? QAccessible::queryAccessibleInterface(&widget) : nullptr;
    for (int i = 0; control && i < control->childCount(); ++i) {
        QAccessibleInterface* child = control->child(i);
        // The control may have other children, so the status is matched by role and name; if none
        // matches, the new text stays stored and no event goes out.
        if (child && child->role() == QAccessible::StatusBar
            && child->text(QAccessible::Name) == traits->status->name) {
            QAccessibleTextUpdateEvent update(child, 0, before, text);
            QAccessible::updateAccessibility(&update);
            return;
        }
    }
}

void WholeValueAnnouncer::update(double value)
{
    const auto whole = static_cast<long long>(std::floor(value));
    // The start value -1 lets a first value of 0 through. After 12.2 is announced, 12.9 also
    // floors to 12 and stops here; 13.0 goes out.
    if (whole == announced_)
        return;
    announced_ = whole;
    announceValueChange(slider_, value);
}

}  // namespace platform

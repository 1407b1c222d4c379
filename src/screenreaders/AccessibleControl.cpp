/*
 * Answers a screen reader's questions about one widget from its AccessibleTraits, which are looked
 * up again at each question. children() walks down through undescribed widgets, and parent()
 * climbs over them in the same way. The counting, indexing and hit-testing methods all build their
 * answer from children(), which also registers the part and status interfaces when first needed
 * and keeps their ids. interface_cast offers the text and value interfaces only where the kind or
 * the traits call for them.
 */
#include "screenreaders/AccessibleControl.h"

#include "controls/Announcements.h"
#include "screenreaders/AccessiblePart.h"
#include "screenreaders/AccessibleStatus.h"
#include "screenreaders/SyntheticClick.h"

#include <array>

namespace platform {

namespace {

// clang-format off
constexpr std::array<QAccessible::Role, std::size_t(AccessibleKind::kCount)> kRoleOfKind = {
    QAccessible::Window,        // Window
    QAccessible::PushButton,    // Button
    QAccessible::Grouping,      // ButtonGroup
    QAccessible::Slider,        // Slider
    QAccessible::EditableText,  // Readout: a text, marked read-only
    QAccessible::EditableText,  // EditableText
    QAccessible::StaticText,    // Label
    QAccessible::Graphic,       // Picture
    QAccessible::Separator,     // Line
    QAccessible::Pane,          // Grip: Qt's AT-SPI bridge has no role for a grip ("unknown")
    QAccessible::Pane,          // Pane
};
// clang-format on

// Whether any part of `widget` lies inside its window, as its parents clip it.
bool insideItsWindow(const QWidget& widget)
{
    // The rectangle is carried up into each parent's coordinates and cut to that parent. A 30
    // pixel wide child at x = -50 covers -50 to -21, shares nothing with its parent and ends the
    // walk at once.
    QRect area = widget.rect();
    for (const QWidget* w = &widget; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        area = area.translated(w->pos()).intersected(w->parentWidget()->rect());
        if (area.isEmpty())
            return false;
    }
    return !area.isEmpty();
}

// A control the keyboard can reach that lies wholly outside the window (the media engine's
// site, the strip the faces are copied from): a screen reader is not shown it, as no one
// can see it.
bool unseenFocusStop(const QWidget& widget)
{
    // Only controls that Tab can reach are tested; one that takes focus by click alone, or not at
    // all, stays listed even outside the window.
    return (widget.focusPolicy() & Qt::TabFocus) && !insideItsWindow(widget);
}

// The described widgets among `widget`'s children, looking through undescribed ones.
void collectDescribed(const QWidget& widget, std::vector<QWidget*>& found)
{
    for (QObject* o : widget.children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // Children that are not widgets, such as layouts and timers, give null here.
        if (!w || w->isWindow() || unseenFocusStop(*w))
            continue;
        // The walk stops at a described widget: what lies inside it is listed by its own interface
        // and would otherwise appear twice in the tree.
        if (AccessibleTraits::of(w))
            found.push_back(w);
        else
            collectDescribed(*w, found);
    }
}

}  // namespace

AccessibleControl::AccessibleControl(QWidget& widget) : QAccessibleWidget(&widget) {}

AccessibleKind AccessibleControl::kind() const
{
    // Without traits the kind falls back to Pane, so role() still has a table row to read.
    const AccessibleTraits* t = traits();
    return t ? t->kind : AccessibleKind::Pane;
}

bool AccessibleControl::showsText() const
{
    const AccessibleKind k = kind();
    return k == AccessibleKind::Readout || k == AccessibleKind::EditableText || k == AccessibleKind::Label;
}

QString AccessibleControl::shownText() const
{
    return shownTextOf(*widget());
}

QAccessible::Role AccessibleControl::role() const
{
    // The kind is the row number, so the table must keep the order of AccessibleKind. A row left
    // out at the end would not fail to compile; it would read as role 0, QAccessible::NoRole.
    return kRoleOfKind[std::size_t(kind())];
}

QString AccessibleControl::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name)
        return widget()->accessibleName();
    if (t == QAccessible::Value && showsText())
        return shownText();
    // The fraction is cut off, not rounded: 7.9 reads as "7", while currentValue() still gives
    // 7.9.
    if (t == QAccessible::Value && traits() && traits()->range)
        return QString::number(int(currentValue().toDouble()));
    if (t == QAccessible::Description && traits() && traits()->description)
        return *traits()->description;
    return QAccessibleWidget::text(t);
}

QAccessible::State AccessibleControl::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    if (kind() == AccessibleKind::Readout)
        s.readOnly = true;
    // The same test leaves the control out of its parent's children; a reader that gets here
    // another way, such as by a focus event, is told that it cannot be seen.
    if (unseenFocusStop(*widget())) {
        s.invisible = true;
        s.offscreen = true;
        s.focusable = false;
    }
    return s;
}

// The nearest described widget above: an undescribed one in between is part of it.
QAccessibleInterface* AccessibleControl::parent() const
{
    for (QWidget* w = widget()->parentWidget(); w; w = w->parentWidget()) {
        // A window ends the climb even when it has no traits.
        if (AccessibleTraits::of(w) || w->isWindow())
            return QAccessible::queryAccessibleInterface(w);
    }
    // Reached when there is no parent widget, as for a top-level window.
    return QAccessibleWidget::parent();
}

// The order fixes the child indexes: described widgets, then parts, then the status. With two
// widgets, three parts and a status, part 0 is child 2 and the status is child 5.
std::vector<QAccessibleInterface*> AccessibleControl::children() const
{
    std::vector<QWidget*> described;
    collectDescribed(*widget(), described);
    std::vector<QAccessibleInterface*> all;
    for (QWidget* w : described) {
        if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w))
            all.push_back(iface);
    }
    const AccessibleTraits* t = traits();
    const std::size_t parts = t ? t->parts.size() : 0;
    // Each part is registered once and its id kept, so later calls return the same interface and
    // indexOfChild can find it by pointer. Qt's cache owns the registered object. The list only
    // grows: if the traits later hold fewer parts, the loop below passes over the surplus ids.
    while (partIds_.size() < parts) {
        // The list's size before the push is the new part's index, so the id at place i answers
        // for part i.
        auto* part = new AccessiblePartInterface(*widget(), partIds_.size());
        partIds_.push_back(QAccessible::registerAccessibleInterface(part));
    }
    for (std::size_t i = 0; i < parts; ++i) {
        if (QAccessibleInterface* iface = QAccessible::accessibleInterface(partIds_[i]))
            all.push_back(iface);
    }
    // If the status goes away its id is kept but not listed, and the same interface is used when a
    // status returns.
    if (t && t->status) {
        if (!statusId_)
            statusId_ = QAccessible::registerAccessibleInterface(new AccessibleStatusInterface(*widget()));
        if (QAccessibleInterface* iface = QAccessible::accessibleInterface(*statusId_))
            all.push_back(iface);
    }
    return all;
}

int AccessibleControl::childCount() const
{
    return int(children().size());
}

QAccessibleInterface* AccessibleControl::child(int index) const
{
    // The list is taken once, so the bounds check and the access see the same children.
    const std::vector<QAccessibleInterface*> all = children();
    return index >= 0 && std::size_t(index) < all.size() ? all[std::size_t(index)] : nullptr;
}

int AccessibleControl::indexOfChild(const QAccessibleInterface* child) const
{
    const std::vector<QAccessibleInterface*> all = children();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i] == child)
            return int(i);
    }
    return -1;
}

QAccessibleInterface* AccessibleControl::childAt(int x, int y) const
{
    // The first match wins, so a described widget comes before a part under it. The status covers
    // the whole control and, being last, gets only points that no other child holds.
    for (QAccessibleInterface* c : children()) {
        if (c->rect().contains(x, y))
            return c;
    }
    return nullptr;
}

void* AccessibleControl::interface_cast(QAccessible::InterfaceType type)
{
    // The casts matter: the caller gets a bare void*, and with several base classes each interface
    // lies at its own address within the object.
    if (type == QAccessible::TextInterface && showsText())
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::ValueInterface && traits() && traits()->range)
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QStringList AccessibleControl::actionNames() const
{
    QStringList names = QAccessibleWidget::actionNames();
    // Press goes first, ahead of what the base class offers, such as setting the focus.
    if (kind() == AccessibleKind::Button)
        names.prepend(pressAction());
    return names;
}

void AccessibleControl::doAction(const QString& actionName)
{
    if (kind() == AccessibleKind::Button && actionName == pressAction()) {
        // The press goes through mouse events, so the button reacts as it does to a real click.
        // For a 100 x 40 button the point is (49, 19).
        clickLater(*widget(), widget()->rect().center());
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

QVariant AccessibleControl::currentValue() const
{
    const AccessibleTraits* t = traits();
    return t && t->range ? t->range->current() : 0.0;
}

void AccessibleControl::setCurrentValue(const QVariant& value)
{
    const AccessibleTraits* t = traits();
    // A range without a set function can be read but not changed. The value is passed on without
    // being compared with the range's ends.
    if (t && t->range && t->range->set)
        t->range->set(value.toDouble());
}

QVariant AccessibleControl::minimumValue() const
{
    const AccessibleTraits* t = traits();
    return t && t->range ? t->range->minimum : 0.0;
}

QVariant AccessibleControl::maximumValue() const
{
    const AccessibleTraits* t = traits();
    // The maximum is a function asked each time, unlike the stored minimum, so it may change while
    // the control lives.
    return t && t->range ? t->range->maximum() : 0.0;
}

}  // namespace platform

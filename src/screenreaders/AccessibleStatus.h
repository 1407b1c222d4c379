#pragma once

#include "screenreaders/AccessibleLeaf.h"
#include "screenreaders/ReadOnlyText.h"

#include <QPointer>
#include <QWidget>

namespace platform {

// A control's status (AccessibleTraits::status) as a screen reader sees it: a read-only
// status bar child of the control, with its name and its text, over the control's place.
// It has no object of its own; it answers for `owner`'s status while the owner lives.
class AccessibleStatusInterface : public AccessibleLeaf, public ReadOnlyText {
public:
    explicit AccessibleStatusInterface(QWidget& owner) : owner_(&owner) {}

    bool isValid() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::StatusBar; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    using ReadOnlyText::text;
    QString shownText() const override;

private:
    QPointer<QWidget> owner_;
};

}  // namespace platform

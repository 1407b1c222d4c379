#pragma once

#include "screenreaders/AccessibleLeaf.h"

#include <QPointer>
#include <QWidget>

namespace platform {

// A control's status (AccessibleTraits::status) as a screen reader sees it: a read-only
// status bar child of the control, with its name and its text, over the control's place.
// It has no object of its own; it answers for `owner`'s status while the owner lives.
class AccessibleStatusInterface : public AccessibleLeaf, public QAccessibleTextInterface {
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

    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override;
    int characterCount() const override { return int(shown().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override;

private:
    QString shown() const;

    QPointer<QWidget> owner_;
};

}  // namespace platform

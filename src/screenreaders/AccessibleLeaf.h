#pragma once

#include <QAccessibleInterface>

namespace platform {

// What every part a screen reader sees inside a control has in common: no object of its
// own, no children, and a text that cannot be set. The part says the rest.
class AccessibleLeaf : public QAccessibleInterface {
public:
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}
};

}  // namespace platform

#pragma once

#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QPointer>
#include <QWidget>

#include <cstddef>

namespace platform {

struct AccessiblePart;

// One button drawn inside a control's picture (AccessibleTraits::parts), as a screen
// reader sees it: a push button with its name, its place on the screen and a press
// action that clicks the middle of that place. It has no object of its own; it answers
// for part `index` of `owner` while the owner lives.
class AccessiblePartInterface : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    AccessiblePartInterface(QWidget& owner, std::size_t index);

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::PushButton; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    const AccessiblePart* part() const;

    QPointer<QWidget> owner_;
    std::size_t index_;
};

}  // namespace platform

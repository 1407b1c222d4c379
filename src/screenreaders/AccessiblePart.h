#pragma once

#include "screenreaders/AccessibleLeaf.h"

#include <QAccessibleActionInterface>
#include <QPointer>
#include <QWidget>

#include <cstddef>

namespace platform {

struct AccessiblePart;

// One button drawn inside a control's picture (AccessibleTraits::parts), as a screen
// reader sees it: a push button with its name, its place on the screen and a press
// action that clicks the middle of that place. It has no object of its own; it answers
// for part `index` of `owner` while the owner lives.
class AccessiblePartInterface : public AccessibleLeaf, public QAccessibleActionInterface {
public:
    AccessiblePartInterface(QWidget& owner, std::size_t index);

    bool isValid() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text t) const override;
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

#pragma once

#include "controls/AccessibleTraits.h"
#include "screenreaders/ReadOnlyText.h"

#include <QAccessibleWidget>

#include <optional>
#include <vector>

namespace platform {

// What a screen reader sees of one of our controls (a widget with AccessibleTraits): its
// role and name; for texts, the text it shows; for a slider, its value and range; for a
// button, a press action that clicks its middle; for a picture of several buttons, one
// child button per part; for a status, a status bar child. A control the keyboard reaches
// that lies wholly outside the window is left out of its parent's children.
//
// Widgets without traits inside it (a box's drawing area, a text box's field) are not
// shown: the described widgets within them count as this control's own children.
class AccessibleControl : public QAccessibleWidget, public ReadOnlyText, public QAccessibleValueInterface {
public:
    explicit AccessibleControl(QWidget& widget);

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QAccessibleInterface* parent() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

    // The text shown, read-only to a screen reader except through the control itself.
    using ReadOnlyText::text;
    QString shownText() const override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override { return 1.0; }

private:
    AccessibleKind kind() const;
    const AccessibleTraits* traits() const { return AccessibleTraits::of(object()); }
    bool showsText() const;
    std::vector<QAccessibleInterface*> children() const;  // described widgets, then parts

    mutable std::vector<QAccessible::Id> partIds_;
    mutable std::optional<QAccessible::Id> statusId_;
};

}  // namespace platform

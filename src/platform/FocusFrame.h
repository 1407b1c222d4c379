#pragma once

#include <QWidget>

namespace platform {

// The sign that a control has the focus: a one-pixel rectangle of alternating black and
// white dots just inside `surface` (the control, or the part of it that shows its
// picture), drawn over everything the control shows, its children included. It shows
// while `owner` has the focus and takes no input of its own.
class FocusFrame : public QWidget {
public:
    FocusFrame(QWidget& owner, QWidget& surface);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    QWidget& owner_;
};

}  // namespace platform

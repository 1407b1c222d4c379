#pragma once

#include <QWidget>

namespace platform {

// The sign that a control has the focus: a one-pixel rectangle of alternating black and
// white dots just inside `surface` (the control, or the part of it that shows its
// picture), drawn over everything the control shows, its children included. It shows
// while `focusTaker` (the control, or the field it hands its focus to) has the focus
// that the keyboard moved there (Tab, Shift+Tab), also when the window is left and
// activated again; a press of the mouse that gives the control the focus shows none, so
// the picture the press changes stays as it is drawn. It takes no input of its own.
class FocusFrame : public QWidget {
public:
    FocusFrame(QWidget& focusTaker, QWidget& surface);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showOver(bool shown);

    bool byKeyboard_ = false;  // how the focus last came, other than by the window's activation
};

}  // namespace platform

#include "platform/FocusFrame.h"

#include <QApplication>
#include <QPainter>

namespace platform {

FocusFrame::FocusFrame(QWidget& owner, QWidget& surface) : QWidget(&surface), owner_(owner)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    connect(qApp, &QApplication::focusChanged, this, &FocusFrame::follow);
}

// Shown over the surface's latest children while the owner has the focus (a focus proxy
// such as a text box's field counts as the owner).
void FocusFrame::follow()
{
    const bool focused = owner_.hasFocus();
    if (focused == isVisible())
        return;
    if (focused) {
        setGeometry(parentWidget()->rect());
        raise();
    }
    setVisible(focused);
}

// Black under white dots, so that the frame stands out on any colour of the skin.
void FocusFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // A one-pixel pen covers one pixel more than the rectangle's size: a widget 20 wide needs 19.
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(frame);
    QPen dots(Qt::white, 1);
    dots.setDashPattern({1, 1});
    p.setPen(dots);
    p.drawRect(frame);
}

}  // namespace platform

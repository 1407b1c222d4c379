#pragma once

#include <QPoint>

class QWidget;

namespace platform {

// A left press and release at `point` (pixels of `widget`), delivered on the next pass of
// the event loop to the topmost child there, as the window system's would be: the control's relay raises MouseDown,
// MouseUp and Click, and a button clicks. Deferred so that a command that opens a modal
// dialog does not run inside the caller (a screen reader's request waits for no dialog).
void clickLater(QWidget& widget, QPoint point);

}  // namespace platform

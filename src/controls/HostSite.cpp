/*
 * Gives an otherwise blank widget keyboard focus, a focus frame and left and right button events
 * in its container's unit.
 */
#include "controls/HostSite.h"

#include "drawing/FocusFrame.h"
#include "input/MouseRelay.h"

namespace platform {

HostSite::HostSite(QWidget& container, ScaleUnit containerUnit) : QWidget(&container), Placed(*this, containerUnit)
{
    setFocusPolicy(Qt::StrongFocus);
    new FocusFrame(*this, *this);
    new MouseRelay(*this, events, containerUnit, MouseRelay::Mode::Consume, kLeftButton | kRightButton);
}

}  // namespace platform

#pragma once

#include "controls/Control.h"

#include <QWidget>

namespace platform {

// The place of a hosted control that draws nothing of its own (the media player): a
// windowed control in the stacking and tab order that can take the focus.
class HostSite : public QWidget, public Placed {
public:
    HostSite(QWidget& container, ScaleUnit containerUnit);
};

}  // namespace platform

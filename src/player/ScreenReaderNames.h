#pragma once

#include "controls/AccessibleTraits.h"
#include "media/MediaControl.h"

class Controls;

// Gives every control of the layout its kind and name for screen readers
// (kAccessibleNames), the transport and balance boxes one part per button drawn in them,
// the knob `knobRange`, the volume picture `volumeRange` (the step), and the window the
// play state as its status, "Stopped" until showPlayState().
void describeForScreenReaders(Controls& controls, platform::AccessibleRange knobRange,
                              platform::AccessibleRange volumeRange);

// The play state the window's status shows; screen readers are told when it changes.
void showPlayState(Controls& controls, media::PlayStatus status);

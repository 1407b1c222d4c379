#pragma once

#include "controls/AccessibleTraits.h"

class Controls;

// Gives every control of the layout its kind and name for screen readers
// (kAccessibleNames), the transport and balance boxes one part per button drawn in them,
// and the knob `knobRange`.
void describeForScreenReaders(Controls& controls, platform::AccessibleRange knobRange);

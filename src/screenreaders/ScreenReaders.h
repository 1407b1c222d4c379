#pragma once

namespace platform {

// Lets screen readers see our controls: every widget given AccessibleTraits answers
// through AccessibleControl. Call once, after the application object exists and before
// the first window is made.
void installScreenReaderSupport();

}  // namespace platform

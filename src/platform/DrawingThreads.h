#pragma once

namespace platform {

// Qt's raster painter splits a large fill or image draw into bands and hands them to the
// global thread pool, which starts a thread per core for them and keeps each for 30 s
// (stack and heap arena touched). Our window is small: one helper thread draws as fast.
// Call once, after the application object exists.
void drawWithOneHelperThread();

}  // namespace platform

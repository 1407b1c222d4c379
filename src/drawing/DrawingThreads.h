#pragma once

namespace platform {

// Qt's raster painter splits a large fill or image draw into bands and hands them to the
// global thread pool, which starts up to a thread per core for them (8 for our window on
// a 15-core machine) and keeps each 30 s, its stack touched. The window is small: one
// helper thread draws it as fast.
// Call once, after the application object exists.
void drawWithOneHelperThread();

}  // namespace platform

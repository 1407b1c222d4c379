#pragma once

// A short look at the Wayland display named by WAYLAND_DISPLAY, before Qt connects to it.
namespace platform {

// Whether that display can show the player's window translucent: it answers, and offers
// a compositor, desktop top-level windows (xdg_wm_base) and shared-memory buffers with
// an alpha channel (ARGB8888), which Qt's raster windows are drawn into. False when no
// display answers. One connection, two round trips, closed again.
bool waylandOffersTranslucentWindows();

}  // namespace platform

#pragma once

// Which window system the application's windows live on, where the platform must act
// differently on it.
namespace platform {

// Whether Qt runs on a Wayland compositor natively (not through XWayland).
bool onWayland();

}  // namespace platform

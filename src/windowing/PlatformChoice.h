#pragma once

#include <QByteArray>

// Which of Qt's window-system platforms the player asks for, decided in main() before the
// application object exists (Qt reads QT_QPA_PLATFORM when it is made).
//
// On a Wayland desktop the window's outline needs a surface with an alpha channel: the
// compositor shows the desktop through its fully transparent pixels, while the mask is
// only the input region. Where the Wayland display cannot give such a window, the player
// goes to the desktop's X server (XWayland) instead, whose X shape cuts the window, rather
// than show the key colour around the artwork.
namespace platform {

struct DisplayEnvironment {
    bool platformGiven = false;   // QT_QPA_PLATFORM set and not empty: the user's choice
    bool waylandDisplay = false;  // WAYLAND_DISPLAY set and not empty
    bool x11Display = false;      // DISPLAY set and not empty
};

// The value for QT_QPA_PLATFORM, or an empty array to leave Qt's own choice alone.
// `translucentWayland` says whether the Wayland display offers translucent top-level
// windows; it is only asked for when a Wayland display is named and nothing is given.
// "wayland;xcb" lets Qt go on to X where its Wayland plugin is not installed.
QByteArray choosePlatform(const DisplayEnvironment& environment, bool (*translucentWayland)());

// Reads the environment, asks the Wayland display where that matters, and sets
// QT_QPA_PLATFORM accordingly. Call before the QApplication is made.
void choosePlatformForOutline();

}  // namespace platform

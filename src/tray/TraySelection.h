#pragma once

#include <xcb/xcb.h>

#include <optional>

namespace tray {

// Whether the X screen's tray selection has an owner (a tray host that embeds icons), on
// the application's connection: the selection's atom is asked for when this is made and
// its answer read later, when it has long come; the owner then takes one round trip.
// Never owned off X11.
class TraySelection {
public:
    TraySelection();
    ~TraySelection();
    TraySelection(const TraySelection&) = delete;
    TraySelection& operator=(const TraySelection&) = delete;

    bool owned();

private:
    xcb_connection_t* connection_;
    std::optional<xcb_intern_atom_cookie_t> atom_;  // until its reply is read
};

}  // namespace tray

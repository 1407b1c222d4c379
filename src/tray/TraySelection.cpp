/*
 * Splits the atom lookup so that construction does not wait: the constructor sends the request,
 * and owned() collects the reply and then asks for the selection's owner. In between, atom_ holds
 * the request's cookie; without an X connection it stays empty, so owned() and the destructor send
 * nothing.
 */
#include "tray/TraySelection.h"

#include "windowing/X11Connection.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace tray {

namespace {

// The tray of the first screen, the one whose root the application's windows use.
constexpr char kSelection[] = "_NET_SYSTEM_TRAY_S0";

}  // namespace

TraySelection::TraySelection() : connection_(platform::x11::connection())
{
    if (!connection_)
        return;
    atom_ = xcb_intern_atom(connection_, 0, uint16_t(std::strlen(kSelection)), kSelection);
    xcb_flush(connection_);
}

TraySelection::~TraySelection()
{
    if (atom_)
        xcb_discard_reply(connection_, atom_->sequence);
}

bool TraySelection::owned()
{
    if (!atom_)
        return false;
    // Emptying atom_ here keeps the destructor from discarding a reply that has already been read.
    xcb_intern_atom_reply_t* interned =
        xcb_intern_atom_reply(connection_, *std::exchange(atom_, std::nullopt), nullptr);
    const xcb_atom_t selection = interned ? interned->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(interned);
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, selection), nullptr);
    const bool owned = owner && owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    return owned;
}

}  // namespace tray

#pragma once

// The player's names on the session bus and on the desktop.
namespace desktop {

inline constexpr auto kBusName = "org.mpris.MediaPlayer2.corvanta";
inline constexpr auto kObjectPath = "/org/mpris/MediaPlayer2";
inline constexpr auto kRootInterface = "org.mpris.MediaPlayer2";
inline constexpr auto kPlayerInterface = "org.mpris.MediaPlayer2.Player";
inline constexpr auto kHandOverInterface = "org.corvanta.HandOver";  // see HandOverAdaptor
inline constexpr auto kIdentity = "Corvanta";
inline constexpr auto kDesktopEntry = "corvanta";  // the desktop file's name, less ".desktop"

}  // namespace desktop

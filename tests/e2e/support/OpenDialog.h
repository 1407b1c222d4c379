#pragma once

#include <QString>

// The player's "Open File" dialog driven from outside, as a user would: found by its title
// among the visible windows, activated, a path typed and Return, or Escape. ASCII paths
// only (xdotool drops other characters).
namespace e2e {
class Player;
}

namespace e2e::openDialog {

// Waits for the visible dialog (at most `ms`); its window id as text, or empty.
QString waitShown(int ms = 5000);
bool waitGone(int ms = 5000);
// Types `text` into the shown dialog's file name and Return (a folder's path takes the
// dialog there, and it stays).
bool enter(const QString& asciiText);
// Types `path` into the shown dialog and confirms; true once the dialog is gone.
bool choose(const QString& asciiPath);
// Escape; true once the dialog is gone.
bool cancel();

// Open on the player, then `choose`.
bool openFile(Player& player, const QString& asciiPath);

}  // namespace e2e::openDialog

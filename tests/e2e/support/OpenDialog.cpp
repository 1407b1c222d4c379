#include "OpenDialog.h"

#include "Geometry.h"
#include "Player.h"
#include "Pointer.h"
#include "Tools.h"
#include "Wait.h"

namespace e2e::openDialog {

namespace {

QString shownDialog()
{
    const ToolResult r = runTool("xdotool", {"search", "--onlyvisible", "--name", "^Open File$"});
    // A search can print several ids, one per line; the first is used. A failed search gives an
    // empty string, which the functions below read as no dialog.
    return r.ok ? QString::fromLatin1(r.out).section('\n', 0, 0).trimmed() : QString();
}

// Whether the X input focus, where typed keys go, is on window `id`.
bool holdsFocus(const QString& id)
{
    const ToolResult r = runTool("xdotool", {"getwindowfocus", "-f"});
    return r.ok && QString::fromLatin1(r.out).trimmed() == id;
}

// Makes the dialog the window that gets the keys. windowactivate --sync waits until the
// window manager says it made the dialog active; the keys go by the X input focus, so
// that is waited for too. Keys sent from then on reach the dialog after its focus
// change, and so its file name field, which takes the dialog's focus as it shows.
bool activate(const QString& id)
{
    return !id.isEmpty() && runTool("xdotool", {"windowactivate", "--sync", id}, 5000).ok
           && waitUntil([&] { return holdsFocus(id); }, 5000, 20);
}

}  // namespace

QString waitShown(int ms)
{
    QString id;
    waitUntil([&] { return !(id = shownDialog()).isEmpty(); }, ms, 50);
    return id;
}

bool waitGone(int ms)
{
    return waitUntil([] { return shownDialog().isEmpty(); }, ms, 50);
}

bool enter(const QString& asciiText)
{
    const QString id = waitShown();
    if (!activate(id))
        return false;
    return keyboard::type(asciiText) && keyboard::key("Return");
}

bool choose(const QString& asciiPath)
{
    return enter(asciiPath) && waitGone();
}

bool cancel()
{
    const QString id = waitShown();
    if (!activate(id))
        return false;
    return keyboard::key("Escape") && waitGone();
}

bool openFile(Player& player, const QString& asciiPath)
{
    return player.click(geometry::kOpen) && choose(asciiPath);
}

}  // namespace e2e::openDialog

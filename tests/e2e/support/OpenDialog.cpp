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
    return r.ok ? QString::fromLatin1(r.out).section('\n', 0, 0).trimmed() : QString();
}

bool activate(const QString& id)
{
    // windowactivate --sync waits until the window manager made it active.
    return !id.isEmpty() && runTool("xdotool", {"windowactivate", "--sync", id}, 5000).ok;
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
    QTest::qWait(150);  // the file name field takes the focus once the dialog is active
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
    QTest::qWait(150);
    return keyboard::key("Escape") && waitGone();
}

bool openFile(Player& player, const QString& asciiPath)
{
    return player.click(geometry::kOpen) && choose(asciiPath);
}

}  // namespace e2e::openDialog

/*
 * Turns each pointer or keyboard action into one xdotool command line, whose words run from left
 * to right, so the moves, button events and pauses of an action keep their order. The pointer
 * functions begin with a move, except release(), which acts where the pointer already is. After
 * press() the button stays down until a release.
 */
#include "Pointer.h"

#include "Tools.h"

namespace e2e {

namespace {

const QString kStep = QStringLiteral("0.05");

bool xdotool(const QStringList& args)
{
    return runTool("xdotool", args).ok;
}

QStringList moveArgs(QPoint p)
{
    return {"mousemove", QString::number(p.x()), QString::number(p.y()), "sleep", kStep};
}

}  // namespace

namespace pointer {

bool moveTo(QPoint p)
{
    return xdotool(moveArgs(p));
}

bool click(QPoint p, int button)
{
    return xdotool(moveArgs(p)
                   + QStringList{"mousedown", QString::number(button), "sleep", kStep, "mouseup",
                                 QString::number(button), "sleep", kStep});
}

bool press(QPoint p, int button)
{
    return xdotool(moveArgs(p) + QStringList{"mousedown", QString::number(button), "sleep", kStep});
}

bool release(int button)
{
    return xdotool({"mouseup", QString::number(button), "sleep", kStep});
}

bool drag(const QList<QPoint>& path, int button)
{
    if (path.isEmpty())
        return false;
    QStringList args = moveArgs(path.front()) + QStringList{"mousedown", QString::number(button), "sleep", kStep};
    // The press above has already used the first point, so a path of one point becomes a press and
    // release in place.
    for (qsizetype i = 1; i < path.size(); ++i)
        args += moveArgs(path[i]);
    args += QStringList{"mouseup", QString::number(button), "sleep", kStep};
    return xdotool(args);
}

}  // namespace pointer

namespace keyboard {

bool type(const QString& asciiText)
{
    return xdotool({"type", "--delay", "15", asciiText});
}

bool key(const QString& keysym)
{
    return xdotool({"key", keysym});
}

}  // namespace keyboard

}  // namespace e2e

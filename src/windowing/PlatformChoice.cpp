/*
 * Turns three environment variables and one probe of the Wayland display into a value for
 * QT_QPA_PLATFORM; the decision itself touches no environment, only its arguments.
 */
#include "windowing/PlatformChoice.h"

#include "windowing/WaylandProbe.h"

#include <QtGlobal>

namespace platform {

QByteArray choosePlatform(const DisplayEnvironment& environment, bool (*translucentWayland)())
{
    if (environment.platformGiven || !environment.waylandDisplay)
        return {};
    if (translucentWayland())
        return environment.x11Display ? "wayland;xcb" : "wayland";
    // Wayland without translucent windows: "xcb" when DISPLAY is set too, otherwise the empty
    // array, with which the caller leaves QT_QPA_PLATFORM unset.
    return environment.x11Display ? "xcb" : QByteArray();
}

void choosePlatformForOutline()
{
    // A display handed over as an open socket can be connected to once only: Qt's.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_SOCKET"))
        return;
    const DisplayEnvironment environment{
        .platformGiven = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"),
        .waylandDisplay = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"),
        .x11Display = !qEnvironmentVariableIsEmpty("DISPLAY"),
    };
    const QByteArray platform = choosePlatform(environment, &waylandOffersTranslucentWindows);
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
}

}  // namespace platform

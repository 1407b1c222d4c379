/*
 * Matches by prefix, so a platform name like "wayland-egl" counts too.
 */
#include "windowing/WindowSystem.h"

#include <QGuiApplication>

namespace platform {

bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace platform

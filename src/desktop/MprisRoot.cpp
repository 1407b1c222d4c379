/*
 * Answers the root interface's Identity and DesktopEntry from the constants in MprisNames.h.
 */
#include "desktop/MprisRoot.h"

#include "desktop/MprisNames.h"

namespace desktop {

QString MprisRoot::identity() const
{
    return QLatin1String(kIdentity);
}

QString MprisRoot::desktopEntry() const
{
    return QLatin1String(kDesktopEntry);
}

}  // namespace desktop

#pragma once

#include <QIcon>
#include <QString>

#include <vector>

namespace platform {

// An icon made of pictures of several sizes (resource paths such as ":/radio.ico") that
// decodes the one it needs each time it is drawn and keeps none: the window's icon is
// read once, when the window gets it, and the tray's now and then, so holding every size
// decoded would keep memory for pictures nobody draws again. A size between two pictures
// is the next larger one scaled down; a size above them all is the largest. Every mode
// and state shows the same picture. Resources that cannot be read are left out.
QIcon pictureIcon(const std::vector<QString>& resources);

}  // namespace platform

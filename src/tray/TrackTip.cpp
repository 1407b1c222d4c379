/*
 * Builds the tray tip from the tags or the file name; an artist without a title is ignored.
 */
#include "tray/TrackTip.h"

#include <QFileInfo>

namespace tray {

QString trackTip(const QString& title, const QString& artist, const QString& path)
{
    if (path.isEmpty())
        return {};
    if (title.isEmpty())
        return QFileInfo(path).fileName();
    return artist.isEmpty() ? title : title + QStringLiteral(" - ") + artist;
}

}  // namespace tray

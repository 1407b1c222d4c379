#pragma once

#include <QString>

namespace desktop {

// What the desktop shows of a file: its ID3v2 or ID3v1 tags, the title falling back to
// the file name. Read with a libmpg123 handle of its own, not the engine's.
struct TrackTags {
    QString title;
    QString artist;
    QString album;
};

TrackTags readTrackTags(const QString& path);

}  // namespace desktop

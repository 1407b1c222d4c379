#pragma once

#include <QString>

namespace desktop {

// A file named from outside (a path, a file:// URI, a dropped URL) as a local path the
// player can open, or the reason it cannot be one, in plain words.
struct LocalFile {
    QString path;    // absolute, empty when it is not usable
    QString reason;  // why not, empty when it is
};

// A path, or a file:// URI (percent-escapes decoded); any other scheme is refused.
LocalFile localFileOf(const QString& argument);

// Checks that `path` names a regular file this process can read.
QString unreadableReason(const QString& path);

}  // namespace desktop

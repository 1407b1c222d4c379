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
// The same, where a folder (for the MP3 files in it) is taken as well as a file.
LocalFile localItemOf(const QString& argument);

// Checks that `path` names a regular file this process can read.
QString unreadableReason(const QString& path);

// Whether `path` names a regular file this process can read whose name ends in ".mp3" (in
// any case): what a drop or a second launch plays. A folder, a playlist or a file of
// another kind is none. By the name only, as the "Open File" dialog lists files: the
// contents are the engine's to judge.
bool namesMp3File(const QString& path);

}  // namespace desktop

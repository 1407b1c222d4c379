#pragma once

#include <QString>
#include <QStringList>

namespace desktop {

// What a user hands over at once (files on the command line, a drop, a second launch), as
// the files to play one after another, in their order: a folder gives its MP3 files by
// name (not those of its subfolders), a playlist (.m3u, .m3u8) the local files it lists
// (paths, relative to its folder or absolute, and file:// URIs; other URLs are left out),
// any other file itself. `paths` are absolute.
QStringList filesToPlay(const QStringList& paths);

// Whether any of `files` names an MP3 file (namesMp3File): what a drop or a second launch
// must hold to be taken.
bool holdsMp3(const QStringList& files);

// Whether `path` handed over gives an MP3 file to play: an MP3 file, or a folder or a
// playlist that gives one.
bool handsOverMp3(const QString& path);

}  // namespace desktop

/*
 * Expands handed-over paths into a flat list of files, keeping their order and any duplicates.
 * Expansion goes one level deep: a folder or playlist listed in a playlist comes out as a plain
 * path. Playlist entries are not checked for existence or kind on the way; holdsMp3() does that on
 * the finished list.
 */
#include "desktop/HandedFiles.h"

#include "desktop/LocalFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QUrl>

#include <algorithm>

namespace desktop {
namespace {

constexpr qint64 kLongestPlaylist = 1 << 20;  // bytes read of a playlist

bool isPlaylist(const QString& path)
{
    return path.endsWith(QStringLiteral(".m3u"), Qt::CaseInsensitive)
           || path.endsWith(QStringLiteral(".m3u8"), Qt::CaseInsensitive);
}

// UTF-8 where the bytes are valid UTF-8 (always for .m3u8), else Latin-1, as older
// playlists were written.
QString playlistText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoding happens as the result becomes a QString, so hasError() has its answer only
    // after this line.
    const QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

QStringList filesOfPlaylist(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QDir folder = QFileInfo(path).absoluteDir();
    QStringList files;
    for (QString line : playlistText(file.read(kLongestPlaylist)).split(QLatin1Char('\n'))) {
        // Trimming also takes the carriage return of a CRLF line end, so splitting at the line
        // feed alone is enough.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.contains(QStringLiteral("://"))) {
            const QUrl url(line);
            if (url.isValid() && url.isLocalFile())
                files << QDir::cleanPath(url.toLocalFile());
            continue;
        }
        // An absolute entry stays as it is. A relative one starts from the playlist's folder:
        // "../b.mp3" in /m/lists/a.m3u gives /m/b.mp3.
        files << QDir::cleanPath(folder.absoluteFilePath(line));
    }
    return files;
}

QStringList mp3FilesOfFolder(const QString& path)
{
    QDir folder(path);
    const QStringList names =
        folder.entryList({QStringLiteral("*.mp3")}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    QStringList files;
    for (const QString& name : names)
        files << folder.absoluteFilePath(name);
    return files;
}

}  // namespace

QStringList filesToPlay(const QStringList& paths)
{
    QStringList files;
    for (const QString& path : paths) {
        // Asked before the name is looked at, so a folder called "mix.m3u" is listed and not
        // opened as a playlist.
        if (QFileInfo(path).isDir())
            files << mp3FilesOfFolder(path);
        else if (isPlaylist(path))
            files << filesOfPlaylist(path);
        else
            files << path;
    }
    return files;
}

bool holdsMp3(const QStringList& files)
{
    return std::any_of(files.begin(), files.end(), [](const QString& file) { return namesMp3File(file); });
}

bool handsOverMp3(const QString& path)
{
    return holdsMp3(filesToPlay({path}));
}

}  // namespace desktop

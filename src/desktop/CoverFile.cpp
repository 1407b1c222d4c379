/*
 * Keeps one picture file at a time for the track last asked about. urlFor() answers the same track
 * from memory; for a new one it deletes the old file, fetches the bytes, chooses a suffix by how
 * they start and writes them out. path_ and url_ are set only after write() has taken all the
 * bytes, so remove() has nothing to delete after a failure.
 */
#include "desktop/CoverFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QUrl>

#include <array>

namespace desktop {
namespace {

struct PictureKind {
    const char* start;
    const char* suffix;
};

constexpr std::array<PictureKind, 3> kPictureKinds{{
    {"\x89PNG\r\n\x1a\n", "png"},
    {"\xff\xd8\xff", "jpg"},
    {"GIF8", "gif"},
}};

}  // namespace

QString pictureSuffix(const QByteArray& bytes)
{
    for (const PictureKind& kind : kPictureKinds)
        if (bytes.startsWith(kind.start))
            return QString::fromLatin1(kind.suffix);
    return {};
}

CoverFile::~CoverFile()
{
    remove();
}

QString CoverFile::urlFor(const QString& track, const std::function<QByteArray()>& picture)
{
    if (track == track_)
        return url_;
    remove();
    // Remembered before anything can fail, so a track without a usable picture is not fetched
    // again until another track has been asked for.
    track_ = track;
    const QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty())
        return {};
    const QByteArray bytes = picture();
    const QString suffix = pictureSuffix(bytes);
    if (suffix.isEmpty())
        return {};
    const QString path = QStringLiteral("%1/corvanta-cover-%2-%3.%4")
                             .arg(folder)
                             .arg(QCoreApplication::applicationPid())
                             .arg(++written_)
                             .arg(suffix);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(bytes) != bytes.size()) {
        // A short write leaves a partial file behind, and path_ does not name it yet, so it is
        // deleted here.
        file.remove();
        return {};
    }
    path_ = path;
    url_ = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    return url_;
}

void CoverFile::remove()
{
    if (!path_.isEmpty())
        QFile::remove(path_);
    path_.clear();
    url_.clear();
}

}  // namespace desktop

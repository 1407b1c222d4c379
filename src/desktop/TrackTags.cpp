#include "desktop/TrackTags.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <memory>
#include <mpg123.h>
#include <optional>

namespace desktop {
namespace {

struct HandleCloser {
    void operator()(mpg123_handle* handle) const
    {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};
using Handle = std::unique_ptr<mpg123_handle, HandleCloser>;

QString textOf(const mpg123_string* text)
{
    if (!text || text->fill == 0)
        return {};
    return QString::fromUtf8(text->p, qsizetype(text->fill) - 1).trimmed();
}

// An ID3v1 field: fixed width, padded with NULs or spaces, in Latin-1.
template <std::size_t N> QString textOf(const char (&field)[N])
{
    qsizetype length = 0;
    while (length < qsizetype(N) && field[length] != '\0')
        ++length;
    return QString::fromLatin1(field, length).trimmed();
}

// The ID3v1 tag: the file's last 128 bytes, laid out as libmpg123's struct.
std::optional<mpg123_id3v1> id3v1AtTheEnd(const QString& path)
{
    static_assert(sizeof(mpg123_id3v1) == 128);
    QFile file(path);
    mpg123_id3v1 tag{};
    if (!file.open(QIODevice::ReadOnly) || file.size() < qint64(sizeof tag)
        || !file.seek(file.size() - qint64(sizeof tag))
        || file.read(reinterpret_cast<char*>(&tag), sizeof tag) != qint64(sizeof tag)
        || std::memcmp(tag.tag, "TAG", 3) != 0)
        return std::nullopt;
    return tag;
}

TrackTags tagsOf(mpg123_handle* handle, const std::optional<mpg123_id3v1>& atTheEnd)
{
    mpg123_id3v1* v1 = nullptr;
    mpg123_id3v2* v2 = nullptr;
    if (mpg123_id3(handle, &v1, &v2) != MPG123_OK)
        return {};
    if (!v1 && atTheEnd)
        v1 = const_cast<mpg123_id3v1*>(&*atTheEnd);
    TrackTags tags;
    if (v2)
        tags = {textOf(v2->title), textOf(v2->artist), textOf(v2->album)};
    if (v1) {
        if (tags.title.isEmpty())
            tags.title = textOf(v1->title);
        if (tags.artist.isEmpty())
            tags.artist = textOf(v1->artist);
        if (tags.album.isEmpty())
            tags.album = textOf(v1->album);
    }
    return tags;
}

// The ID3v2 tag is read with the first frame; the ID3v1 tag sits at the end, where the
// library gets only by reading every frame (about 0.9 s for a 3-hour file, too long for
// the thread that asks), so it is read from there directly.
TrackTags readTags(const QString& path)
{
    Handle handle(mpg123_new(nullptr, nullptr));
    if (!handle || mpg123_open(handle.get(), QFile::encodeName(path).constData()) != MPG123_OK)
        return {};
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    mpg123_getformat(handle.get(), &rate, &channels, &encoding);
    return tagsOf(handle.get(), id3v1AtTheEnd(path));
}

}  // namespace

TrackTags readTrackTags(const QString& path)
{
    TrackTags tags = readTags(path);
    if (tags.title.isEmpty())
        tags.title = QFileInfo(path).fileName();
    return tags;
}

}  // namespace desktop

#include "desktop/TrackTags.h"

#include <QFile>
#include <QFileInfo>

#include <memory>
#include <mpg123.h>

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

TrackTags tagsOf(mpg123_handle* handle)
{
    mpg123_id3v1* v1 = nullptr;
    mpg123_id3v2* v2 = nullptr;
    if (mpg123_id3(handle, &v1, &v2) != MPG123_OK)
        return {};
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

// The ID3v2 tag is read with the first frame; the ID3v1 tag sits at the end, which the
// scan reaches.
TrackTags readTags(const QString& path)
{
    Handle handle(mpg123_new(nullptr, nullptr));
    if (!handle || mpg123_open(handle.get(), QFile::encodeName(path).constData()) != MPG123_OK)
        return {};
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    mpg123_getformat(handle.get(), &rate, &channels, &encoding);
    if (!(mpg123_meta_check(handle.get()) & MPG123_ID3))
        mpg123_scan(handle.get());
    return tagsOf(handle.get());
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

#include "engine/input/TrackTags.h"

#include <mpg123.h>

#include <cstddef>
#include <string_view>

namespace engine {

namespace {

std::string trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// libmpg123 gives ID3v2 text as UTF-8 whatever the tag's own encoding was.
std::string textOf(const mpg123_string* text)
{
    if (!text || text->fill == 0)
        return {};
    return trimmed(std::string_view(text->p, text->fill - 1));
}

// An ID3v1 field: fixed width, padded with NULs or spaces, in Latin-1.
template <size_t N> std::string textOf(const char (&field)[N])
{
    std::string utf8;
    for (size_t i = 0; i < N && field[i] != '\0'; ++i) {
        const auto c = static_cast<unsigned char>(field[i]);
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return trimmed(utf8);
}

void fillEmpty(std::string& field, std::string fallback)
{
    if (field.empty())
        field = std::move(fallback);
}

}  // namespace

TrackTags tagsOf(mpg123_handle_struct* handle, const std::string& path)
{
    TrackTags tags{path, {}, {}, {}};
    mpg123_id3v1* v1 = nullptr;
    mpg123_id3v2* v2 = nullptr;
    if (!handle || mpg123_id3(handle, &v1, &v2) != MPG123_OK)
        return tags;
    if (v2) {
        tags.title = textOf(v2->title);
        tags.artist = textOf(v2->artist);
        tags.album = textOf(v2->album);
    }
    if (v1) {
        fillEmpty(tags.title, textOf(v1->title));
        fillEmpty(tags.artist, textOf(v1->artist));
        fillEmpty(tags.album, textOf(v1->album));
    }
    return tags;
}

}  // namespace engine

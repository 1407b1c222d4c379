#include "engine/input/TrackTags.h"

#include <mpg123.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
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

// The length of the well-formed UTF-8 sequence at the start of `text` (no overlong forms,
// no surrogates, nothing past U+10FFFF), or 0.
size_t sequenceAt(std::string_view text)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    const size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                          : lead >= 0xE0 && lead <= 0xEF ? 3
                          : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                         : 0;
    if (length == 0 || text.size() < length)
        return 0;
    // The second byte's range narrows where the lead alone would allow a bad code point.
    const unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    if (byte(1) < low || byte(1) > high)
        return 0;
    for (size_t i = 2; i < length; ++i)
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
    return length;
}

// The text with each byte that starts no well-formed sequence replaced by U+FFFD.
std::string wellFormed(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const size_t length = sequenceAt(text);
        out.append(length > 0 ? text.substr(0, length) : "\xEF\xBF\xBD");
        text.remove_prefix(std::max<size_t>(length, 1));
    }
    return out;
}

// libmpg123 gives ID3v2 text as UTF-8 whatever the tag's own encoding was, but passes a
// frame that says it is UTF-8 on as it is.
std::string textOf(const mpg123_string* text)
{
    if (!text || text->fill == 0)
        return {};
    return trimmed(wellFormed(std::string_view(text->p, std::strlen(text->p))));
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

// "3" or "3/12": the number before the slash.
int trackNumberOf(std::string_view text)
{
    int number = 0;
    for (size_t i = 0; i < text.size() && text[i] >= '0' && text[i] <= '9' && number < 100000; ++i)
        number = number * 10 + (text[i] - '0');
    return number;
}

int v2TrackNumber(const mpg123_id3v2& v2)
{
    for (size_t i = 0; i < v2.texts; ++i)
        if (std::string_view(v2.text[i].id, 4) == "TRCK")
            return trackNumberOf(textOf(&v2.text[i].text));
    return 0;
}

// ID3v1.1 keeps the track in the comment's last byte, behind a NUL.
int v1TrackNumber(const mpg123_id3v1& v1)
{
    return v1.comment[28] == '\0' ? static_cast<unsigned char>(v1.comment[29]) : 0;
}

std::string coverOf(const mpg123_id3v2& v2)
{
    const mpg123_picture* chosen = nullptr;
    for (size_t i = 0; i < v2.pictures; ++i)
        if (!chosen || v2.picture[i].type == mpg123_id3_pic_front_cover)
            chosen = &v2.picture[i];
    if (!chosen || !chosen->data)
        return {};
    return std::string(reinterpret_cast<const char*>(chosen->data), chosen->size);
}

}  // namespace

TrackTags tagsOf(mpg123_handle_struct* handle, const std::string& path)
{
    TrackTags tags{path, {}, {}, {}, 0, {}};
    mpg123_id3v1* v1 = nullptr;
    mpg123_id3v2* v2 = nullptr;
    if (!handle || mpg123_id3(handle, &v1, &v2) != MPG123_OK)
        return tags;
    if (v2) {
        tags.title = textOf(v2->title);
        tags.artist = textOf(v2->artist);
        tags.album = textOf(v2->album);
        tags.trackNumber = v2TrackNumber(*v2);
        tags.picture = coverOf(*v2);
    }
    if (v1) {
        fillEmpty(tags.title, textOf(v1->title));
        fillEmpty(tags.artist, textOf(v1->artist));
        fillEmpty(tags.album, textOf(v1->album));
        if (tags.trackNumber == 0)
            tags.trackNumber = v1TrackNumber(*v1);
    }
    return tags;
}

}  // namespace engine

#include "engine/input/MpegHandle.h"

#include <mpg123.h>

#include <algorithm>

namespace engine {

namespace {

// Junk or damage the decoder searches through for the next frame header, in bytes. The
// library's default of 1024 turns small damage into runs of errors.
constexpr long kResyncLimit = 65536;
// Entries of the seek index. With the library's 1000, a long file's index keeps every
// 1024th frame or fewer, and a seek reads up to that many frames; with this many, a
// 24-hour file at 44.1 kHz keeps every 64th. A small file gets an index of no more entries
// than it can have frames (none is shorter than 24 bytes), so that opening it costs no
// half-megabyte table.
constexpr long kIndexSize = 65536;
constexpr int64_t kShortestFrameBytes = 24;

}  // namespace

void prepareHandle(mpg123_handle* handle, bool ignoreTag, int64_t fileBytes)
{
    const int64_t entries = std::clamp<int64_t>(fileBytes / kShortestFrameBytes + 1, 16, kIndexSize);
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // The tag's pictures are kept, for the track's cover.
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_PICTURE, 0);
    mpg123_param(handle, MPG123_RESYNC_LIMIT, kResyncLimit, 0);
    mpg123_param(handle, MPG123_INDEX_SIZE, static_cast<long>(entries), 0);
    mpg123_param(handle, ignoreTag ? MPG123_ADD_FLAGS : MPG123_REMOVE_FLAGS, MPG123_IGNORE_STREAMLENGTH, 0);
    // Frames that do not match the first one (damage, or a stream of another kind joined
    // on) are decoded, and counted.
    mpg123_param(handle, MPG123_REMOVE_FLAGS, MPG123_NO_FRANKENSTEIN, 0);
    mpg123_format_none(handle);
    mpg123_format2(handle, 0, MPG123_STEREO, MPG123_ENC_FLOAT_32);
}

long fixFormat(mpg123_handle* handle)
{
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    int rc = mpg123_getformat(handle, &rate, &channels, &encoding);
    if (rc == MPG123_OK)
        rc = mpg123_format_none(handle);
    if (rc == MPG123_OK)
        rc = mpg123_format(handle, rate, MPG123_STEREO, MPG123_ENC_FLOAT_32);
    const bool usable = rc == MPG123_OK && rate > 0 && channels == 2 && encoding == MPG123_ENC_FLOAT_32;
    return usable ? rate : 0;
}

}  // namespace engine

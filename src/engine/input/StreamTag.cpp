#include "engine/input/StreamTag.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace engine {

namespace {

// Where a decoder looks for the first frame: the start of the file after an ID3v2 tag,
// and this far past it.
constexpr size_t kSearchBytes = 65536;
// Trailing tags (an APE tag, then an ID3v1 tag) are found in this many bytes at the end.
constexpr size_t kTailBytes = 160;
// Bytes behind the audio not recognised as a tag that still leave the count believable.
constexpr int64_t kUnknownTail = 2048;

constexpr std::array<int, 15> kMpeg1Kbps{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
constexpr std::array<int, 15> kMpeg2Kbps{0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
constexpr std::array<int, 3> kMpeg1Rates{44100, 48000, 32000};

// One Layer III frame header.
struct FrameHeader {
    bool mpeg1 = false;
    bool mono = false;
    int rate = 0;   // samples per second
    int kbps = 0;   // this frame's bit rate
    int bytes = 0;  // the frame's size, header included

    // The mean size of frames at a bit rate (padding makes up the fraction).
    double sizeAt(int anyKbps) const { return (mpeg1 ? 144000.0 : 72000.0) * anyKbps / rate; }
    double smallest() const { return sizeAt(mpeg1 ? kMpeg1Kbps[1] : kMpeg2Kbps[1]); }
    double largest() const { return sizeAt(mpeg1 ? kMpeg1Kbps.back() : kMpeg2Kbps.back()) + 1; }
    // The tag sits right after the header and the side information.
    size_t tagOffset() const { return 4 + (mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17)); }
};

std::optional<FrameHeader> frameHeader(const unsigned char* h)
{
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0)
        return std::nullopt;
    const int version = (h[1] >> 3) & 3;  // 0: MPEG-2.5, 1: reserved, 2: MPEG-2, 3: MPEG-1
    const int layer = (h[1] >> 1) & 3;    // 1: Layer III
    const int kbpsIndex = h[2] >> 4;
    const int rateIndex = (h[2] >> 2) & 3;
    if (version == 1 || layer != 1 || kbpsIndex == 0 || kbpsIndex == 15 || rateIndex == 3)
        return std::nullopt;
    FrameHeader f;
    f.mpeg1 = version == 3;
    f.mono = (h[3] >> 6) == 3;
    f.rate = kMpeg1Rates[static_cast<size_t>(rateIndex)] / (version == 3 ? 1 : version == 2 ? 2 : 4);
    f.kbps = (f.mpeg1 ? kMpeg1Kbps : kMpeg2Kbps)[static_cast<size_t>(kbpsIndex)];
    f.bytes = static_cast<int>(f.sizeAt(f.kbps)) + ((h[2] >> 1) & 1);
    return f;
}

uint32_t bigEndian(const unsigned char* p)
{
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

uint32_t littleEndian(const unsigned char* p)
{
    return uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
}

// The size of an ID3v2 tag at the start, or 0.
size_t id3v2Size(const std::vector<unsigned char>& head)
{
    if (head.size() < 10 || std::memcmp(head.data(), "ID3", 3) != 0)
        return 0;
    const size_t body = size_t{head[6] & 0x7Fu} << 21 | size_t{head[7] & 0x7Fu} << 14 | size_t{head[8] & 0x7Fu} << 7
                        | (head[9] & 0x7Fu);
    return 10 + body + ((head[5] & 0x10) ? 10 : 0);
}

// The bytes of an ID3v1 tag and an APE tag before it at the end of the file.
int64_t trailingTagBytes(const std::vector<unsigned char>& tail)
{
    int64_t bytes = 0;
    size_t end = tail.size();
    if (end >= 128 && std::memcmp(tail.data() + end - 128, "TAG", 3) == 0) {
        bytes += 128;
        end -= 128;
    }
    if (end >= 32 && std::memcmp(tail.data() + end - 32, "APETAGEX", 8) == 0) {
        const unsigned char* footer = tail.data() + end - 32;
        const bool header = (littleEndian(footer + 20) & 0x80000000u) != 0;
        bytes += int64_t{littleEndian(footer + 12)} + (header ? 32 : 0);
    }
    return bytes;
}

struct FoundTag {
    StreamTag tag;
    FrameHeader frame;
    bool constantRate = false;  // "Info": written for a constant bit rate
    int64_t offset = 0;         // of its frame in the file
};

// The first frame in `head` (the file's bytes from `base` on), if it carries a tag with
// both counts.
std::optional<FoundTag> findTag(const std::vector<unsigned char>& head, int64_t base)
{
    for (size_t at = 0; at + 4 <= head.size(); ++at) {
        const std::optional<FrameHeader> f = frameHeader(head.data() + at);
        if (!f)
            continue;
        const size_t tag = at + f->tagOffset();
        if (tag + 16 > head.size())
            return std::nullopt;
        const bool xing = std::memcmp(head.data() + tag, "Xing", 4) == 0;
        const bool info = std::memcmp(head.data() + tag, "Info", 4) == 0;
        const uint32_t flags = bigEndian(head.data() + tag + 4);
        if (!(xing || info) || (flags & 3) != 3)
            return std::nullopt;
        return FoundTag{{bigEndian(head.data() + tag + 8), bigEndian(head.data() + tag + 12)},
                        *f,
                        info,
                        base + static_cast<int64_t>(at)};
    }
    return std::nullopt;
}

bool readAt(int fd, int64_t offset, std::vector<unsigned char>& into)
{
    const ssize_t got = ::pread(fd, into.data(), into.size(), static_cast<off_t>(offset));
    if (got < 0)
        return false;
    into.resize(static_cast<size_t>(got));
    return true;
}

bool keepsItsPromise(const FoundTag& t, int64_t fileSize, int64_t tagBytes)
{
    const StreamTag& tag = t.tag;
    if (tag.frames <= 0 || tag.bytes <= 0)
        return false;
    const int64_t stream = fileSize - t.offset - tagBytes;
    if (tag.bytes > stream || tag.bytes < stream - kUnknownTail)
        return false;
    const double meanFrame = static_cast<double>(tag.bytes) / static_cast<double>(tag.frames);
    if (meanFrame < t.frame.smallest() || meanFrame > t.frame.largest())
        return false;
    // One rate throughout: every frame the tag frame's size, give or take padding, and
    // the tag frame itself may or may not be counted.
    return !t.constantRate
           || std::abs(static_cast<double>(tag.frames) * t.frame.sizeAt(t.frame.kbps) - static_cast<double>(tag.bytes))
                  <= 3.0 * t.frame.bytes;
}

}  // namespace

int64_t leadingTagBytes(int fd)
{
    std::vector<unsigned char> id3(10);
    return readAt(fd, 0, id3) ? static_cast<int64_t>(id3v2Size(id3)) : 0;
}

bool streamTagFitsFile(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size <= 0)
        return false;
    const int64_t size = st.st_size;
    std::vector<unsigned char> id3(10);
    std::vector<unsigned char> head(kSearchBytes);
    std::vector<unsigned char> tail(kTailBytes);
    if (!readAt(fd, 0, id3))
        return false;
    const int64_t skip = static_cast<int64_t>(id3v2Size(id3));
    if (!readAt(fd, skip, head))
        return false;
    const std::optional<FoundTag> tag = findTag(head, skip);
    return tag && readAt(fd, std::max<int64_t>(0, size - static_cast<int64_t>(kTailBytes)), tail)
           && keepsItsPromise(*tag, size, trailingTagBytes(tail));
}

}  // namespace engine

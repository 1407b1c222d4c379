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
// The end of the file read for its trailing tags (an APE tag, then an ID3v1 tag, found in
// its last 160 bytes) and for a sample of its last frames.
constexpr size_t kTailBytes = 16384;
constexpr size_t kTrailingTagBytes = 160;
// Bytes behind the audio not recognised as a tag that still leave the count believable.
constexpr int64_t kUnknownTail = 2048;
// How far the tag's mean frame may lie from the mean of the frames sampled, as a factor.
constexpr double kMeanSlack = 1.5;
// Frames in a row that make a run of headers in the tail believable as frames.
constexpr int kTailRun = 4;

// Bit rates by [MPEG-1 or not][layer I, II, III][index], as the decoding library reads them.
constexpr std::array<std::array<std::array<int, 15>, 3>, 2> kKbps{{
    {{{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
      {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}}},
    {{{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}},
}};
constexpr std::array<int, 3> kMpeg1Rates{44100, 48000, 32000};

// One frame header, read as the decoding library reads it: any layer, and the reserved
// version taken for MPEG-2.5.
struct FrameHeader {
    uint32_t word = 0;
    int layer = 0;  // 1, 2 or 3
    bool mpeg1 = false;
    bool mono = false;
    int rate = 0;   // samples per second
    int kbps = 0;   // this frame's bit rate; 0: free format, whose size the header does not give
    int bytes = 0;  // the frame's size, header included

    // The mean size of Layer III frames of this kind at a bit rate.
    double sizeAt(int anyKbps) const { return (mpeg1 ? 144000.0 : 72000.0) * anyKbps / rate; }
    // The tag sits right after the header and the side information.
    size_t tagOffset() const { return 4 + sideInfoBytes(); }
    size_t sideInfoBytes() const { return mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17); }
    // Frames the library takes for one stream: the same version, layer and rate.
    bool sameKind(const FrameHeader& other) const { return (word & 0xFFFE0C00u) == (other.word & 0xFFFE0C00u); }
};

std::optional<FrameHeader> frameHeader(const unsigned char* h)
{
    const uint32_t word = uint32_t{h[0]} << 24 | uint32_t{h[1]} << 16 | uint32_t{h[2]} << 8 | h[3];
    const int version = (h[1] >> 3) & 3;  // 0 (and 1, reserved): MPEG-2.5, 2: MPEG-2, 3: MPEG-1
    const int layerBits = (h[1] >> 1) & 3;
    const int kbpsIndex = h[2] >> 4;
    const int rateIndex = (h[2] >> 2) & 3;
    if ((word & 0xFFE00000u) != 0xFFE00000u || layerBits == 0 || kbpsIndex == 15 || rateIndex == 3)
        return std::nullopt;
    FrameHeader f;
    f.word = word;
    f.layer = 4 - layerBits;
    f.mpeg1 = version == 3;
    f.mono = (h[3] >> 6) == 3;
    f.rate = kMpeg1Rates[static_cast<size_t>(rateIndex)] / (version == 3 ? 1 : version == 2 ? 2 : 4);
    f.kbps = kKbps[f.mpeg1 ? 0 : 1][static_cast<size_t>(f.layer - 1)][static_cast<size_t>(kbpsIndex)];
    const int padding = (h[2] >> 1) & 1;
    if (f.kbps == 0)
        f.bytes = 0;
    else if (f.layer == 1)
        f.bytes = (12000 * f.kbps / f.rate + padding) * 4;
    else if (f.layer == 2)
        f.bytes = 144000 * f.kbps / f.rate + padding;
    else
        f.bytes = 144000 * f.kbps / (f.mpeg1 ? f.rate : 2 * f.rate) + padding;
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
    int64_t walkedFrames = 0;   // frames that follow it in a row in the bytes read
    int64_t walkedBytes = 0;
    int64_t readEnd = 0;  // the end of the bytes read from the file's start
};

// Bytes that the library takes for something other than a frame (another tag, a WAV
// header) and skips in ways not followed here. Asked at every byte of the search: the
// first byte picks the one name compared.
bool otherChunk(const unsigned char* at)
{
    switch (at[0]) {
    case 'I': return std::memcmp(at, "ID3", 3) == 0;
    case 'T': return std::memcmp(at, "TAG", 3) == 0;
    case 'R': return std::memcmp(at, "RIFF", 4) == 0;
    default: return false;
    }
}

// The first frame in `bytes` from `at` on that the library takes for the stream's first: a
// header followed by another of the same kind where its size says.
std::optional<std::pair<size_t, FrameHeader>> firstFrame(const std::vector<unsigned char>& bytes, size_t at)
{
    for (; at + 4 <= bytes.size(); ++at) {
        if (otherChunk(bytes.data() + at))
            return std::nullopt;
        const std::optional<FrameHeader> f = frameHeader(bytes.data() + at);
        if (!f)
            continue;
        if (f->bytes == 0)
            return std::nullopt;  // free format: the library measures it in ways not followed here
        const size_t next = at + static_cast<size_t>(f->bytes);
        if (next + 4 > bytes.size())
            return std::nullopt;
        const std::optional<FrameHeader> n = frameHeader(bytes.data() + next);
        if (n && f->sameKind(*n))
            return std::pair{at, *f};
    }
    return std::nullopt;
}

// The frames of one kind in a row from `at` on: how many, and their bytes.
struct Run {
    int64_t frames = 0;
    int64_t bytes = 0;
    size_t end = 0;
};

Run runFrom(const std::vector<unsigned char>& bytes, size_t at, const FrameHeader& kind)
{
    Run run{0, 0, at};
    while (run.end + 4 <= bytes.size()) {
        const std::optional<FrameHeader> f = frameHeader(bytes.data() + run.end);
        if (!f || !f->sameKind(kind) || f->bytes == 0 || run.end + static_cast<size_t>(f->bytes) > bytes.size())
            break;
        ++run.frames;
        run.bytes += f->bytes;
        run.end += static_cast<size_t>(f->bytes);
    }
    return run;
}

// The tag in the frame the library takes first in `head` (the file's bytes from `base` on),
// if it has one with both counts.
std::optional<FoundTag> findTag(const std::vector<unsigned char>& head, int64_t base)
{
    const auto first = firstFrame(head, 0);
    if (!first || first->second.layer != 3)
        return std::nullopt;
    const auto& [at, f] = *first;
    const size_t tag = at + f.tagOffset();
    if (tag + 16 > head.size() || tag + 16 > at + static_cast<size_t>(f.bytes))
        return std::nullopt;
    // A frame with side information is sound, whatever follows it (the two bytes after the
    // header may be a checksum).
    for (size_t i = at + 6; i < tag; ++i)
        if (head[i] != 0)
            return std::nullopt;
    const bool xing = std::memcmp(head.data() + tag, "Xing", 4) == 0;
    const bool info = std::memcmp(head.data() + tag, "Info", 4) == 0;
    const uint32_t flags = bigEndian(head.data() + tag + 4);
    if (!(xing || info) || (flags & 3) != 3)
        return std::nullopt;
    const Run run = runFrom(head, at + static_cast<size_t>(f.bytes), f);
    return FoundTag{{bigEndian(head.data() + tag + 8), bigEndian(head.data() + tag + 12)},
                    f,
                    info,
                    base + static_cast<int64_t>(at),
                    run.frames,
                    run.bytes,
                    base + static_cast<int64_t>(head.size())};
}

// The frames of the tag's kind in the tail: the longest run found from its first headers.
Run tailRun(const std::vector<unsigned char>& tail, const FrameHeader& kind)
{
    for (size_t at = 0; at + 4 <= tail.size(); ++at) {
        const std::optional<FrameHeader> f = frameHeader(tail.data() + at);
        if (!f || !f->sameKind(kind))
            continue;
        const Run run = runFrom(tail, at, kind);
        if (run.frames >= kTailRun)
            return run;
    }
    return {};
}

bool readAt(int fd, int64_t offset, std::vector<unsigned char>& into)
{
    const ssize_t got = ::pread(fd, into.data(), into.size(), static_cast<off_t>(offset));
    if (got < 0)
        return false;
    into.resize(static_cast<size_t>(got));
    return true;
}

// Whether the tag's mean frame agrees with the frames the file holds.
bool meanFits(const FoundTag& t, int64_t streamEnd, const Run& tail)
{
    const StreamTag& tag = t.tag;
    if (t.readEnd >= streamEnd) {
        // Every frame was read: the count is theirs (with the tag's frame or without).
        return std::abs(tag.frames - t.walkedFrames) <= 1;
    }
    const int64_t frames = t.walkedFrames + tail.frames;
    if (frames == 0)
        return false;
    const double sampled = static_cast<double>(t.walkedBytes + tail.bytes) / static_cast<double>(frames);
    const double mean = static_cast<double>(tag.bytes) / static_cast<double>(tag.frames);
    return mean >= sampled / kMeanSlack && mean <= sampled * kMeanSlack;
}

bool bytesFit(const FoundTag& t, int64_t fileSize, int64_t tagBytes)
{
    const int64_t stream = fileSize - t.offset - tagBytes;
    return t.tag.bytes > 0 && t.tag.bytes <= stream && t.tag.bytes >= stream - kUnknownTail;
}

bool keepsItsPromise(const FoundTag& t, int64_t fileSize, int64_t tagBytes, const Run& tail)
{
    const StreamTag& tag = t.tag;
    if (tag.frames <= 0 || !bytesFit(t, fileSize, tagBytes) || !meanFits(t, fileSize - tagBytes, tail))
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

std::optional<StreamTag> streamTagOf(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size <= 0)
        return std::nullopt;
    const int64_t size = st.st_size;
    std::vector<unsigned char> id3(10);
    std::vector<unsigned char> head(kSearchBytes);
    if (!readAt(fd, 0, id3))
        return std::nullopt;
    const int64_t skip = static_cast<int64_t>(id3v2Size(id3));
    if (!readAt(fd, skip, head))
        return std::nullopt;
    std::optional<FoundTag> found = findTag(head, skip);
    if (!found)
        return std::nullopt;
    const int64_t tailAt = std::max<int64_t>(found->offset, size - static_cast<int64_t>(kTailBytes));
    std::vector<unsigned char> tail(static_cast<size_t>(size - tailAt));
    if (!readAt(fd, tailAt, tail))
        return std::nullopt;
    const int64_t tagBytes = trailingTagBytes(
        {tail.end() - static_cast<std::ptrdiff_t>(std::min(tail.size(), kTrailingTagBytes)), tail.end()});
    tail.resize(tail.size() - static_cast<size_t>(std::clamp<int64_t>(tagBytes, 0, static_cast<int64_t>(tail.size()))));
    StreamTag& tag = found->tag;
    tag.end = found->offset + tag.bytes;
    tag.bytesFit = bytesFit(*found, size, tagBytes);
    tag.trusted = keepsItsPromise(*found, size, tagBytes, tailRun(tail, found->frame));
    return tag;
}

}  // namespace engine

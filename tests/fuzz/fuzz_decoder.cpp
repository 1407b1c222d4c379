// libFuzzer target over the decoder's handling of a file: open, tags, length, decode, seeks to
// before the start, past the end and to the largest frame numbers, decode again. Every
// input must leave the seeks inside the file, the samples within full scale, the tags in
// well-formed UTF-8, a length the file's bytes can hold, and each call within 100 ms of
// work; a decode from a seek to the end without an error holds the frames from where the
// seek said it landed to the length. libFuzzer reports crashes, leaks and (with -timeout)
// inputs that keep it busy.
#include "engine/input/Decoder.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The input as a file the decoder can open by name, in memory.
const std::string& inputFile(const uint8_t* data, size_t size)
{
    static const int fd = memfd_create("fuzz-input.mp3", 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
        std::abort();
    return path;
}

void require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "fuzz_decoder: %s\n", what);
        std::abort();
    }
}

// The most frames of sound a byte of MPEG audio can hold (a 24-byte frame of 576 samples
// is 24), with room to spare; the last frames may lie partly outside the bytes.
constexpr int64_t kFramesAByte = 64;
constexpr int64_t kFramesOverall = 4 * 1152;
// The most work one call of the decoder may take: the engine's commands wait behind it.
constexpr double kLongestCallMs = 100;

// The CPU time of this thread: the work a call does, not the time the machine lets it run.
double threadMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

template <class Call> auto timed(const char* what, Call call)
{
    const double start = threadMs();
    auto result = call();
    if (threadMs() - start > kLongestCallMs) {
        std::fprintf(stderr, "fuzz_decoder: %s took %.0f ms of work\n", what, threadMs() - start);
        std::abort();
    }
    return result;
}

// Left out of the coverage (see coverage-ignore.txt): a loop over every sample tells the
// fuzzer nothing and costs more than the rest of an input.
[[gnu::noinline]] bool withinFullScale(const float* samples, size_t count)
{
    bool within = true;
    for (size_t s = 0; s < count; ++s)
        within &= (samples[s] >= -1.0f) & (samples[s] <= 1.0f);  // no branch: one vector loop
    return within;
}

struct Decoded {
    int64_t frames = 0;
    bool end = false;
    engine::EngineError error = engine::EngineError::None;
};

// Decodes up to `reads` reads and checks what comes out.
Decoded decodeSome(engine::Decoder& d, int reads)
{
    Decoded out;
    for (int i = 0; i < reads; ++i) {
        const engine::Decoder::Read r = timed("a read", [&] { return d.read(4096); });
        require(withinFullScale(r.samples, 2 * r.frames), "a sample beyond full scale, or not a number");
        out.frames += static_cast<int64_t>(r.frames);
        if (r.end) {
            out.end = true;
            out.error = r.error;
            return out;
        }
    }
    return out;
}

// Every code point in its shortest form, none a surrogate, none past U+10FFFF.
bool validUtf8(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80             ? 1
                              : (lead & 0xE0) == 0xC0 ? 2
                              : (lead & 0xF0) == 0xE0 ? 3
                              : (lead & 0xF8) == 0xF0 ? 4
                                                      : 0;
        if (length == 0 || i + length > text.size())
            return false;
        uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80)
                return false;
            code = code << 6 | (c & 0x3F);
        }
        constexpr uint32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
        if ((length > 1 && code < kShortest[length]) || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return false;
        i += length;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    engine::Decoder d;
    if (size == 0 || timed("the open", [&] { return d.open(inputFile(data, size)); }) != engine::EngineError::None)
        return 0;
    require(d.lengthFrames() > 0 && d.rate() > 0, "opened with no length or rate");
    const auto holdable = [&] {
        return d.lengthFrames() <= static_cast<int64_t>(size) * kFramesAByte + kFramesOverall;
    };
    require(holdable(), "a length the file's bytes cannot hold");
    const engine::TrackTags tags = d.tags();
    for (const std::string* field : {&tags.title, &tags.artist, &tags.album})
        require(validUtf8(*field), "a tag field that is not UTF-8");
    decodeSome(d, 16);
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    const int64_t length = d.lengthFrames();
    for (const int64_t target : {int64_t{-1}, kMin, length + 1, kMax, length / 2, length - 1, int64_t{0}}) {
        const int64_t at = timed("a seek", [&] { return d.seek(target); });
        require(at >= 0 && at <= d.lengthFrames(), "a seek landed outside the file");
        if (target == 0)
            require(at == 0, "a seek to the start landed elsewhere");
        if (target == length / 2 || target == 0) {
            const Decoded rest = decodeSome(d, 100'000);
            require(!rest.end || rest.error != engine::EngineError::None || at + rest.frames == d.lengthFrames(),
                    "the frames after a seek do not reach the length from where it said it landed");
        } else {
            decodeSome(d, 4);
        }
        require(holdable(), "a length the file's bytes cannot hold");
    }
    return 0;
}

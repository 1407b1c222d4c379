// libFuzzer target over the decoder's handling of a file: open, tags, length, decode, seeks to
// before the start, past the end and to the largest frame numbers, decode again. Every
// input must leave the seeks inside the file, the samples within full scale, the tags in
// well-formed UTF-8, a length the file's bytes can hold, and each call within 100 ms of
// work; a decode to the end from a seek, without an error, holds the frames from where the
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
#include <sanitizer/asan_interface.h>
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

double clockMs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A call's work is the CPU time of this thread, not the time the machine lets it run. That
// time costs a system call to ask for; the monotonic clock does not, and a call cannot work
// longer than the time that passes meanwhile. So the work is asked for only after a call
// that took longer than the limit, and counted from a mark taken at the start of a call
// when the last one is more than kMarkAgeMs old: it is then the call's work and at most
// kMarkAgeMs more.
constexpr double kMarkAgeMs = 1;

template <class Call> auto timed(const char* what, Call call)
{
    static double markTime = -kMarkAgeMs;  // this thread's work at that moment
    static double markWork = 0;
    const double start = clockMs(CLOCK_MONOTONIC);
    if (start - markTime > kMarkAgeMs) {
        markTime = start;
        markWork = clockMs(CLOCK_THREAD_CPUTIME_ID);
    }
    auto result = call();
    if (clockMs(CLOCK_MONOTONIC) - start > kLongestCallMs) {
        const double work = clockMs(CLOCK_THREAD_CPUTIME_ID) - markWork;
        if (work > kLongestCallMs + kMarkAgeMs) {
            std::fprintf(stderr, "fuzz_decoder: %s took %.0f ms of work\n", what, work);
            std::abort();
        }
    }
    return result;
}

// The samples' place is checked once, their bytes by AddressSanitizer as one region; the
// loop over them is left out of the sanitizers' checks and of the coverage (see
// coverage-ignore.txt), which makes it one vector loop: a loop over every sample tells the
// fuzzer nothing and would cost more than the rest of an input.
[[gnu::noinline, clang::no_sanitize("address", "undefined")]] bool withinFullScale(const float* samples, size_t count)
{
    if (count == 0)
        return true;
    if (reinterpret_cast<uintptr_t>(samples) % alignof(float) != 0
        || __asan_region_is_poisoned(const_cast<float*>(samples), count * sizeof(float)) != nullptr)
        return false;
    bool within = true;
    for (size_t s = 0; s < count; ++s)
        within &= (samples[s] >= -1.0f) & (samples[s] <= 1.0f);  // no branch
    return within;
}

// Frames a seek into the last stretch leaves to decode: a few MPEG frames of any kind.
constexpr int64_t kLastStretch = 8 * 1152;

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
        require(withinFullScale(r.samples, 2 * r.frames),
                "a sample beyond full scale, not a number, or outside the decoder's buffer");
        out.frames += static_cast<int64_t>(r.frames);
        if (r.end) {
            out.end = true;
            out.error = r.error;
            return out;
        }
    }
    return out;
}

// Decodes to the end from frame `from`, where the decoder said it is: an end without an
// error comes at the length.
void decodeAll(engine::Decoder& d, int64_t from)
{
    const Decoded all = decodeSome(d, 100'000);
    require(!all.end || all.error != engine::EngineError::None || from + all.frames == d.lengthFrames(),
            "the frames after a seek do not reach the length from where it said it landed");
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
    // The first reads from the open; after the seeks, the whole rest from a seek into the
    // last stretch and from the start, a few reads from the end: most of the file is decoded
    // once. A seek held to where another one goes decodes nothing of its own.
    decodeSome(d, 16);
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    const int64_t length = d.lengthFrames();
    const int64_t lastStretch = std::max<int64_t>(0, length - kLastStretch);
    for (const int64_t target : {int64_t{-1}, kMin, length + 1, kMax, lastStretch, length - 1, int64_t{0}}) {
        const int64_t at = timed("a seek", [&] { return d.seek(target); });
        require(at >= 0 && at <= d.lengthFrames(), "a seek landed outside the file");
        if (target == 0)
            require(at == 0, "a seek to the start landed elsewhere");
        if (target == lastStretch || target == 0)
            decodeAll(d, at);
        else if (target > 0 && target != kMax)
            decodeSome(d, 4);
        require(holdable(), "a length the file's bytes cannot hold");
    }
    return 0;
}

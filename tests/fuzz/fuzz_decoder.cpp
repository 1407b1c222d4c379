// libFuzzer target over the decoder's handling of a file: open, tags, length, decode, seeks to
// before the start, past the end and to the largest frame numbers, decode again. Every
// input must leave the seeks inside the file and the samples within full scale; libFuzzer
// reports crashes, leaks and (with -timeout) inputs that keep it busy.
#include "engine/input/Decoder.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

// Decodes up to `reads` reads and checks what comes out.
void decodeSome(engine::Decoder& d, int reads)
{
    for (int i = 0; i < reads; ++i) {
        const engine::Decoder::Read r = d.read(4096);
        for (size_t s = 0; s < 2 * r.frames; ++s)
            require(r.samples[s] >= -1.0f && r.samples[s] <= 1.0f, "a sample beyond full scale, or not a number");
        if (r.end)
            return;
    }
}

// Lead bytes and the continuation bytes they announce; overlong forms are not looked for.
bool validUtf8(const std::string& text)
{
    size_t follow = 0;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (follow > 0) {
            if ((c & 0xC0) != 0x80)
                return false;
            --follow;
        } else if (c >= 0x80) {
            follow = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 4;
            if (follow == 4)
                return false;
        }
    }
    return follow == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    engine::Decoder d;
    if (size == 0 || d.open(inputFile(data, size)) != engine::EngineError::None)
        return 0;
    const int64_t length = d.lengthFrames();
    require(length > 0 && d.rate() > 0, "opened with no length or rate");
    const engine::TrackTags tags = d.tags();
    for (const std::string* field : {&tags.title, &tags.artist, &tags.album})
        require(validUtf8(*field), "a tag field that is not UTF-8");
    decodeSome(d, 16);
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    for (const int64_t target : {int64_t{-1}, kMin, length + 1, kMax, length / 2, length - 1, int64_t{0}}) {
        const int64_t at = d.seek(target);
        require(at >= 0 && at <= length, "a seek landed outside the file");
        if (target == 0)
            require(at == 0, "a seek to the start landed elsewhere");
        decodeSome(d, 4);
    }
    return 0;
}

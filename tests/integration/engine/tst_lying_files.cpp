// Files whose Info/Xing header promises what the frames do not hold, files that grow while
// they play, and seeks to places no file has: the length is what the frames hold, every
// frame that plays is within it and reachable, and the engine answers every seek.
#include "Fixtures.h"
#include "SilentOutput.h"

#include "engine/Engine.h"
#include "engine/input/Decoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <unistd.h>

using namespace enginetest;
using engine::EngineError;
using engine::PlayState;

namespace {

struct Decoded {
    int64_t frames = 0;
    float peak = 0;
};

Decoded decodeAll(engine::Decoder& d)
{
    Decoded out;
    for (int calls = 0; calls < 10'000'000; ++calls) {
        const auto r = d.read(4096);
        out.frames += static_cast<int64_t>(r.frames);
        for (size_t i = 0; i < 2 * r.frames; ++i)
            out.peak = std::max(out.peak, std::abs(r.samples[i]));
        if (r.end)
            break;
    }
    return out;
}

engine::EngineOptions unpaced()
{
    engine::EngineOptions o;
    o.output = engine::EngineOptions::Output::Unpaced;
    return o;
}

std::vector<char> bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

struct LyingCase {
    const char* file;
    double seconds;  // what the frames hold
    double tolerance;
};

class LongAndLying : public testing::TestWithParam<LyingCase> {};

// The length is the frames the decoder gives, near what the file holds (not what its
// header says); seeks anywhere, also to nowhere, are answered and held to the file; the
// last second plays to the usual end; Stop leaves 0.
TEST_P(LongAndLying, LengthIsWhatTheFramesHold)
{
    const LyingCase c = GetParam();
    engine::Decoder d;
    ASSERT_EQ(d.open(fixture(c.file)), EngineError::None);
    const int64_t length = d.lengthFrames();
    EXPECT_NEAR(static_cast<double>(length) / d.rate(), c.seconds, c.tolerance);
    EXPECT_EQ(decodeAll(d).frames, length);
    // The second half is there to be sought to: from there on the frames left play.
    const int64_t later = length * 5 / 8;
    EXPECT_EQ(d.seek(later), later);
    EXPECT_EQ(decodeAll(d).frames, length - later);
    EXPECT_EQ(d.seek(length + 1'000'000), length);
    EXPECT_EQ(d.seek(0), 0);

    engine::Engine e(unpaced());
    e.open(fixture(c.file));
    ASSERT_TRUE(e.sync());
    ASSERT_EQ(e.state(), PlayState::Stopped) << e.errorText();
    EXPECT_DOUBLE_EQ(e.duration(), static_cast<double>(length) / d.rate());
    for (double to : {std::nan(""), -1.0, 1e300, -1e300, e.duration() + 5, std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(to);
        e.seek(to);
        ASSERT_TRUE(e.sync()) << "the engine did not answer after a seek to " << to;
        EXPECT_GE(e.position(), 0.0);
        EXPECT_LE(e.position(), e.duration());
    }
    e.seek(e.duration() - 1.0);
    e.play();
    ASSERT_TRUE(e.sync());
    ASSERT_TRUE(waitUntil([&] { return e.state() == PlayState::Stopped; }));
    EXPECT_EQ(e.error(), EngineError::None) << e.errorText();
    EXPECT_EQ(e.position(), 0.0);
    e.seek(e.duration() / 2);
    e.stop();
    ASSERT_TRUE(e.sync());
    EXPECT_EQ(e.position(), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Files, LongAndLying,
                         testing::Values(LyingCase{"download.mp3", 7.63, 0.05}, LyingCase{"tag-bitflip.mp3", 8.0, 0.05},
                                         LyingCase{"tag-short.mp3", 8.0, 0.05}, LyingCase{"tag-liar.mp3", 0.03, 0.05},
                                         LyingCase{"joined.mp3", 20.0, 0.15}),
                         [](const auto& info) { return enginetest::caseName(info.param.file); });

// Noise in the middle of a file decodes to junk far over full scale; what leaves the
// decoder is held to it.
TEST(Decoder, SamplesStayWithinFullScale)
{
    engine::Decoder d;
    ASSERT_EQ(d.open(fixture("damaged.mp3")), EngineError::None);
    const Decoded all = decodeAll(d);
    EXPECT_GT(all.frames, 0);
    EXPECT_LE(all.peak, 1.0f);
}

namespace {

// The first two fifths of a file without a header, in a file of its own, and the rest.
struct GrowingFile {
    std::vector<char> whole = bytesOf(fixture("vbr-noxing.mp3"));
    size_t first = whole.size() * 2 / 5;
    std::string path =
        (std::filesystem::temp_directory_path() / ("corvanta-grow-" + std::to_string(getpid()) + ".mp3")).string();

    GrowingFile() { std::ofstream(path, std::ios::binary).write(whole.data(), static_cast<std::streamsize>(first)); }
    ~GrowingFile() { std::filesystem::remove(path); }
    void grow() const
    {
        std::ofstream(path, std::ios::binary | std::ios::app)
            .write(whole.data() + first, static_cast<std::streamsize>(whole.size() - first));
    }
};

}  // namespace

// A file that grows while it plays (a download still running): at the end of the frames
// it was opened with, it is measured again and the new frames follow.
TEST(GrowingFile, IsReadOnAtTheEndOfItsKnownFrames)
{
    const GrowingFile file;
    engine::Decoder full;
    ASSERT_EQ(full.open(fixture("vbr-noxing.mp3")), EngineError::None);
    engine::Decoder d;
    ASSERT_EQ(d.open(file.path), EngineError::None);
    const int64_t openedWith = d.lengthFrames();
    EXPECT_LT(openedWith, full.lengthFrames() / 2);
    int64_t frames = 0;
    bool grown = false;
    bool lengthChanged = false;
    for (;;) {
        const auto r = d.read(4096);
        frames += static_cast<int64_t>(r.frames);
        lengthChanged |= r.lengthChanged;
        if (!grown && frames > openedWith / 2) {
            file.grow();
            grown = true;
        }
        if (r.end)
            break;
    }
    EXPECT_TRUE(lengthChanged);
    EXPECT_EQ(d.lengthFrames(), full.lengthFrames());
    EXPECT_EQ(frames, full.lengthFrames());
}

// The engine playing it shows the new duration and plays past the old one.
TEST(GrowingFile, EngineTakesItsNewLength)
{
    const GrowingFile file;
    engine::Engine e(silentOutput());
    e.open(file.path);
    ASSERT_TRUE(e.sync());
    const double openedWith = e.duration();
    ASSERT_GT(openedWith, 1.0);
    e.seek(openedWith - 1.0);
    e.play();
    ASSERT_TRUE(waitUntil([&] { return e.position() > openedWith - 0.9; }));
    file.grow();
    ASSERT_TRUE(waitUntil([&] { return e.position() > openedWith + 0.3; }));
    EXPECT_EQ(e.state(), PlayState::Playing);
    EXPECT_NEAR(e.duration(), 8.0, 0.1);
    EXPECT_EQ(e.error(), EngineError::None);
}

namespace {

// Files made from the fixtures, damaged or lying in one way each.
using Bytes = std::vector<char>;

void putBigEndian(Bytes& b, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<char>(value >> (24 - 8 * i));
}

size_t tagAt(const Bytes& b)
{
    const std::string_view text(b.data(), std::min<size_t>(b.size(), 200));
    const size_t info = text.find("Info");
    return info != std::string_view::npos ? info : text.find("Xing");
}

uint32_t framesOf(const Bytes& b)
{
    const size_t at = tagAt(b) + 8;
    uint32_t frames = 0;
    for (int i = 0; i < 4; ++i)
        frames = frames << 8 | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    return frames;
}

// A frame header and an Info tag, 52 bytes with no frame after them where the header's
// size says, whose counts fit the file they are put in front of; the file's own tag
// then counts 2^31 frames.
Bytes decoyInFront()
{
    const Bytes cbr = bytesOf(fixture("cbr.mp3"));
    Bytes decoy(52, '\0');
    const unsigned char header[] = {0xFF, 0xFB, 0x90, 0x64};
    std::copy(std::begin(header), std::end(header), decoy.begin());
    std::copy_n("Info", 4, decoy.begin() + 36);
    putBigEndian(decoy, 40, 3);
    putBigEndian(decoy, 44, framesOf(cbr));
    putBigEndian(decoy, 48, static_cast<uint32_t>(cbr.size() + decoy.size()));
    Bytes file = decoy;
    file.insert(file.end(), cbr.begin(), cbr.end());
    putBigEndian(file, decoy.size() + tagAt(cbr) + 8, 0x80000000u);
    return file;
}

Bytes flipped(const char* name, size_t at, unsigned char bits)
{
    Bytes b = bytesOf(fixture(name));
    b[at] = static_cast<char>(b[at] ^ bits);
    return b;
}

Bytes withFrames(const char* name, uint32_t frames)
{
    Bytes b = bytesOf(fixture(name));
    putBigEndian(b, tagAt(b) + 8, frames);
    return b;
}

Bytes joined(const char* first, const char* second)
{
    Bytes b = bytesOf(fixture(first));
    const Bytes more = bytesOf(fixture(second));
    b.insert(b.end(), more.begin(), more.end());
    return b;
}

// An ID3v2.4 tag whose artist, said to be UTF-8, holds bytes that are not, in front.
Bytes badUtf8Artist()
{
    const std::string text = "\x03Gr\xC3\xBC\xC3\x9F"
                             "e x\x9Cn\xC0\xAF\xED\xA0\x80";
    const auto syncsafe = [](size_t n) {
        return std::string{static_cast<char>(n >> 21 & 0x7F), static_cast<char>(n >> 14 & 0x7F),
                           static_cast<char>(n >> 7 & 0x7F), static_cast<char>(n & 0x7F)};
    };
    const std::string frame = "TPE1" + syncsafe(text.size()) + std::string(2, '\0') + text;
    const std::string tag = std::string("ID3\x04\x00\x00", 6) + syncsafe(frame.size()) + frame;
    Bytes b(tag.begin(), tag.end());
    const Bytes cbr = bytesOf(fixture("cbr.mp3"));
    b.insert(b.end(), cbr.begin(), cbr.end());
    return b;
}

struct MadeCase {
    const char* name;
    Bytes (*make)();
    double seconds;  // what plays
    double tolerance;
    EngineError end;    // how decoding ends
    double opened = 0;  // the length known at the open, where it falls short of what plays
    const char* artist = nullptr;
    double openedSeconds() const { return opened > 0 ? opened : seconds; }
};

std::string writeMade(const MadeCase& c)
{
    const std::string path = (std::filesystem::temp_directory_path()
                              / ("corvanta-" + std::string(c.name) + "-" + std::to_string(getpid()) + ".mp3"))
                                 .string();
    const Bytes bytes = c.make();
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// The first frames of the file from where the decoder is.
std::vector<float> firstSamples(engine::Decoder& d)
{
    std::vector<float> out;
    while (out.size() < 8192) {
        const auto r = d.read(4096);
        out.insert(out.end(), r.samples, r.samples + 2 * r.frames);
        if (r.end)
            break;
    }
    return out;
}

}  // namespace

class MadeFiles : public testing::TestWithParam<MadeCase> {};

// The length is what plays, whatever the header says; decoding from 0 gives exactly the
// length's frames and ends as the file does (early only where its frames stop short of
// its data); a seek to 0 lands on the file's first samples; the engine shows the length
// and plays the file out to its usual end; tag text is well-formed UTF-8.
TEST_P(MadeFiles, PlayWhatTheirFramesHold)
{
    const MadeCase c = GetParam();
    const std::string path = writeMade(c);
    engine::Decoder d;
    ASSERT_EQ(d.open(path), EngineError::None);
    EXPECT_NEAR(static_cast<double>(d.lengthFrames()) / d.rate(), c.openedSeconds(), c.tolerance);
    const std::vector<float> first = firstSamples(d);
    ASSERT_EQ(d.seek(0), 0);
    int64_t frames = 0;
    EngineError end = EngineError::None;
    for (int calls = 0; calls < 1'000'000; ++calls) {
        const auto r = d.read(4096);
        frames += static_cast<int64_t>(r.frames);
        if (r.end) {
            end = r.error;
            break;
        }
    }
    EXPECT_EQ(end, c.end);
    if (c.end == EngineError::None) {
        EXPECT_EQ(frames, d.lengthFrames());
    }
    EXPECT_NEAR(static_cast<double>(frames) / d.rate(), c.seconds, c.tolerance);
    EXPECT_EQ(d.seek(0), 0);
    EXPECT_EQ(firstSamples(d), first) << "a seek to 0 landed elsewhere";
    if (c.artist) {
        EXPECT_EQ(d.tags().artist, c.artist);
    }

    engine::Engine e(unpaced());
    e.open(path);
    ASSERT_TRUE(e.sync());
    ASSERT_EQ(e.state(), PlayState::Stopped) << e.errorText();
    EXPECT_NEAR(e.duration(), c.openedSeconds(), c.tolerance);
    e.seek(e.duration() - 1.0);
    e.play();
    ASSERT_TRUE(e.sync());
    ASSERT_TRUE(waitUntil([&] { return e.state() == PlayState::Stopped; }));
    EXPECT_EQ(e.error(), c.end) << e.errorText();
    EXPECT_NEAR(e.duration(), c.seconds, c.tolerance) << "the duration shown does not follow what played";
    std::filesystem::remove(path);
}

INSTANTIATE_TEST_SUITE_P(
    Files, MadeFiles,
    testing::Values(
        // The library passes over the decoy and takes the counts of the frame after it.
        MadeCase{"decoy", decoyInFront, 8.0, 0.001, EngineError::None},
        // Xing frames the library does not take for one: a side-information byte not zero,
        // a bit rate whose frame size has no frame after it.
        MadeCase{"side_info", [] { return flipped("vbr.mp3", 9, 0x10); }, 8.072, 0.001, EngineError::None},
        MadeCase{"bit_rate", [] { return flipped("vbr.mp3", 2, 0x10); }, 8.0, 0.05, EngineError::None},
        // A count 2.7 times the frames, whose mean frame is still a possible one.
        MadeCase{"count", [] { return withFrames("vbr.mp3", 308 ^ 0x200); }, 8.0, 0.001, EngineError::None},
        // A count a little short, which the file's frames bear out as far as they are
        // sampled: the length grows to what plays.
        MadeCase{"count_low", [] { return withFrames("vbr.mp3", 300); }, 8.0, 0.001, EngineError::None, 7.791},
        // Half the frames counted: the frames are counted, and the LAME header's delay and
        // padding trimmed all the same.
        MadeCase{"lame_unbelieved", [] { return withFrames("cbr.mp3", 154); }, 8.0, 0.0001, EngineError::None},
        // 8 s at 44.1 kHz, then frames at 8 kHz: the file ends, damaged, where they start.
        MadeCase{"rate_change", [] { return joined("cbr.mp3", "mpeg25-8k.mp3"); }, 8.0, 0.05, EngineError::FileDamaged},
        MadeCase{"bad_utf8", badUtf8Artist, 8.0, 0.001, EngineError::None, 0,
                 "Gr\xC3\xBC\xC3\x9F"
                 "e x\xEF\xBF\xBDn\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// Junk, then a frame cut short, then a file whole: `junk` bytes of noise, and the first
// `part` bytes of the file's third frame.
Bytes damagedFront(const char* name, size_t junk, size_t part)
{
    const Bytes whole = bytesOf(fixture(name));
    Bytes b(junk);
    uint32_t noise = 12345;
    for (char& c : b) {
        noise = noise * 1103515245u + 12345u;
        c = static_cast<char>(noise >> 24);
    }
    const auto third = static_cast<std::ptrdiff_t>(3 * 418);
    b.insert(b.end(), whole.begin() + third, whole.begin() + third + static_cast<std::ptrdiff_t>(part));
    b.insert(b.end(), whole.begin(), whole.end());
    return b;
}

// cbr.mp3's first 3000 bytes: a few frames, under a header that counts 8 s of them.
Bytes shortUnderLongHeader()
{
    Bytes b = bytesOf(fixture("cbr.mp3"));
    b.resize(3000);
    return b;
}

struct LandingCase {
    const char* name;
    Bytes (*make)();
    double target;  // seconds
};

}  // namespace

class SeekLanding : public testing::TestWithParam<LandingCase> {};

// After a seek, paused or playing, the engine's position is where the decoder landed (at
// the start, the file's first samples), and within the duration.
TEST_P(SeekLanding, PositionIsWhereTheDecoderLanded)
{
    const LandingCase c = GetParam();
    const MadeCase made{c.name, c.make, 0, 0, EngineError::None};
    const std::string path = writeMade(made);
    engine::Decoder d;
    ASSERT_EQ(d.open(path), EngineError::None);
    const std::vector<float> first = firstSamples(d);
    const int64_t landed = d.seek(std::llround(c.target * static_cast<double>(d.rate())));
    ASSERT_LE(landed, d.lengthFrames());
    if (c.target == 0) {
        EXPECT_EQ(firstSamples(d), first) << "the decoder says it landed at 0 but is elsewhere";
    }
    const double at = static_cast<double>(landed) / static_cast<double>(d.rate());

    // Playing, a seek to the end of a file ends it at once: only the paused file stays there.
    for (const bool playing : {false, true}) {
        if (playing && c.target != 0)
            continue;
        SCOPED_TRACE(playing ? "playing" : "paused");
        engine::Engine e(silentOutput());
        e.open(path);
        ASSERT_TRUE(e.sync());
        e.play();
        ASSERT_TRUE(waitUntil([&] { return e.position() > 0.05; }));
        if (!playing)
            e.pause();
        e.seek(c.target);
        ASSERT_TRUE(e.sync());
        const double position = e.position();
        EXPECT_LE(position, e.duration());
        EXPECT_NEAR(position, at, playing ? 0.05 : 0.001);
    }
    std::filesystem::remove(path);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SeekLanding,
    testing::Values(LandingCase{"front_damage", [] { return damagedFront("cbr.mp3", 1000, 200); }, 0.0},
                    LandingCase{"front_noise_vbr", [] { return damagedFront("vbr.mp3", 5000, 300); }, 0.0},
                    LandingCase{"front_part_vbr", [] { return damagedFront("vbr.mp3", 0, 400); }, 0.0},
                    LandingCase{"front_part_cbr", [] { return damagedFront("cbr.mp3", 0, 100); }, 0.0},
                    LandingCase{"short_past_end", shortUnderLongHeader, 10.0},
                    LandingCase{"short_to_end", shortUnderLongHeader, 0.18}),
    [](const auto& info) { return std::string(info.param.name); });

// A seek sent with the open, past the end of a file whose header promises three times
// what it holds and which is too long to be counted at once: from the seek on, the
// position the engine reports is never past the duration it reports, and once the seek
// has landed it is where the decoder landed.
TEST(SeekLanding, WaitingForTheCountNeverPassesTheDuration)
{
    const auto cut = [] {
        Bytes b = bytesOf(fixture("cbr-3min.mp3"));
        b.resize(1 << 20);  // about 65 s of the 180 its header counts
        return b;
    };
    const std::string path = writeMade({"cut_3min", cut, 0, 0, EngineError::None});
    engine::Decoder d;
    ASSERT_EQ(d.open(path), EngineError::None);
    const double end = static_cast<double>(d.seek(std::numeric_limits<int64_t>::max())) / static_cast<double>(d.rate());

    for (int run = 0; run < 5; ++run) {
        engine::Engine e(silentOutput());
        e.open(path);
        e.seek(1000.0);
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        while (std::chrono::steady_clock::now() < until) {
            // The duration before and after: the count shortens it between two reads.
            const double before = e.duration();
            const double position = e.position();
            const double duration = std::max(before, e.duration());
            if (duration > 0) {
                ASSERT_LE(position, duration) << "in run " << run;
            }
        }
        ASSERT_TRUE(e.sync());
        EXPECT_NEAR(e.position(), end, 0.001);
        EXPECT_NEAR(e.duration(), static_cast<double>(d.lengthFrames()) / static_cast<double>(d.rate()), 0.001);
    }
    std::filesystem::remove(path);
}

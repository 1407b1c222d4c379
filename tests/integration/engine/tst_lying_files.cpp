// Files whose Info/Xing header promises what the frames do not hold, files that grow while
// they play, and seeks to places no file has: the length is what the frames hold, every
// frame that plays is within it and reachable, and the engine answers every seek.
#include "Fixtures.h"
#include "SilentOutput.h"

#include "engine/Decoder.h"
#include "engine/Engine.h"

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

// Reads that block and frame counts that take long: a file on a share that stops
// answering (a FUSE file system whose reads of the file's middle are held in the kernel,
// as a hard-mounted network share holds them), and a 12-hour file whose frames must be
// counted. The engine answers every command meanwhile, and says when a file stays stuck.
#include "Fixtures.h"
#include "SilentOutput.h"
#include "StallingShare.h"

#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace enginetest;
using engine::EngineError;
using engine::PlayState;

namespace {

// A share needs FUSE: /dev/fuse and the right to mount.
#define REQUIRE_MOUNTED(share)                                                                                         \
    if (!(share).mounted())                                                                                            \
        GTEST_SKIP() << "no FUSE file system could be mounted (needs /dev/fuse, fusermount and "                       \
                        "python3-fusepy)";

// A field of /proc/self/status, in kB.
long statusKb(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::stol(line.substr(field.size() + 1));
    return -1;
}

}  // namespace

// Playing a file whose share stops answering mid-file: a seek into the part not answered,
// then Pause, Stop, Play, a new file and the engine's end are all carried out while the
// share still holds the read, and the stuck file is reported in plain words while it
// plays. The start, fetched again after Stop, plays although the read stays held.
TEST(StalledShare, CommandsGoOnWhileAReadIsHeld)
{
    // 18.75 s answered of 180: the open reads less, the reader's first window reaches past it.
    const StallingShare share(fixture("cbr-3min.mp3"), 300'000, 65'536);
    REQUIRE_MOUNTED(share);
    {
        engine::Engine e(silentOutput());
        e.open(share.path());
        ASSERT_TRUE(e.sync()) << "the open of the share's file did not end";
        ASSERT_EQ(e.state(), PlayState::Stopped) << e.errorText();
        EXPECT_DOUBLE_EQ(e.duration(), 180.0);
        e.play();
        ASSERT_TRUE(waitUntil([&] { return e.position() > 0.2; }));

        e.seek(150.0);  // the share does not answer there
        e.pause();
        ASSERT_TRUE(e.sync()) << "Pause was not carried out after a seek into the held part";
        EXPECT_EQ(e.state(), PlayState::Paused);
        ASSERT_TRUE(waitUntil([&] { return share.holdsARead(); }));

        e.stop();
        ASSERT_TRUE(e.sync());
        EXPECT_EQ(e.state(), PlayState::Stopped);
        EXPECT_EQ(e.position(), 0.0);

        e.play();
        EXPECT_TRUE(waitUntil([&] { return e.position() > 0.2; })) << e.errorText();
        EXPECT_EQ(e.error(), EngineError::None) << e.errorText();

        e.seek(150.0);
        ASSERT_TRUE(waitUntil([&] { return e.error() == EngineError::FileStalled; }, std::chrono::seconds(20)))
            << e.errorText();
        EXPECT_EQ(e.state(), PlayState::Playing);
        EXPECT_NE(e.errorText().find("does not answer"), std::string::npos) << e.errorText();

        e.open(fixture("cbr.mp3"));
        ASSERT_TRUE(e.sync()) << "a new file was not loaded while the share held a read";
        EXPECT_EQ(e.state(), PlayState::Stopped);
        EXPECT_DOUBLE_EQ(e.duration(), 8.0);
        EXPECT_EQ(e.error(), EngineError::None);
        e.play();
        EXPECT_TRUE(waitUntil([&] { return e.position() > 0.1; }));
    }  // the engine ends here, with its old file's read still held
    EXPECT_FALSE(share.released());
}

struct WayBack {
    const char* name;
    double seekTo;  // seconds, into the part played already; below 0: Stop, then Play
    double heardFrom;
};

class HeldReadLeftBehind : public testing::TestWithParam<WayBack> {};

// A seek into the part the share holds, then back to the part it answers: the bytes there
// are fetched anew while the read stays held, and play goes on from where it was sent.
TEST_P(HeldReadLeftBehind, ThePartAnsweredPlays)
{
    const WayBack c = GetParam();
    const StallingShare share(fixture("cbr-3min.mp3"), 400'000, 65'536);
    REQUIRE_MOUNTED(share);
    engine::Engine e(silentOutput());
    e.open(share.path());
    ASSERT_TRUE(e.sync()) << e.errorText();
    e.play();
    ASSERT_TRUE(waitUntil([&] { return e.position() > 1.5; }));
    e.seek(150.0);
    ASSERT_TRUE(waitUntil([&] { return share.holdsARead(); }));
    if (c.seekTo < 0) {
        e.stop();
        e.play();
    } else {
        e.seek(c.seekTo);
    }
    EXPECT_TRUE(waitUntil([&] { return e.position() > c.heardFrom + 0.2; })) << e.errorText();
    EXPECT_LT(e.position(), c.heardFrom + 2.0);
    EXPECT_EQ(e.state(), PlayState::Playing);
    EXPECT_EQ(e.error(), EngineError::None) << e.errorText();
    EXPECT_FALSE(share.released());
}

INSTANTIATE_TEST_SUITE_P(Ways, HeldReadLeftBehind,
                         testing::Values(WayBack{"StopThenPlay", -1.0, 0.0}, WayBack{"SeekBack", 0.5, 0.5}),
                         [](const auto& info) { return std::string(info.param.name); });

// A file whose share does not answer its first read at all: another file is loaded over
// it at once, and an open left to itself ends refused, saying why.
TEST(StalledShare, OpenThatNeverGetsItsBytesIsRefused)
{
    const StallingShare share(fixture("cbr.mp3"), 0, 0);
    REQUIRE_MOUNTED(share);
    {
        engine::Engine e(silentOutput());
        e.open(share.path());
        ASSERT_TRUE(waitUntil([&] { return share.holdsARead(); }));
        e.open(fixture("vbr.mp3"));
        ASSERT_TRUE(e.sync()) << "a new file was not loaded over one whose read is held";
        EXPECT_EQ(e.state(), PlayState::Stopped);
        EXPECT_DOUBLE_EQ(e.duration(), 8.0);

        e.open(share.path());
        ASSERT_TRUE(waitUntil([&] { return !e.opening(); }, std::chrono::seconds(20)));
        EXPECT_EQ(e.state(), PlayState::NoFile);
        EXPECT_EQ(e.duration(), 0.0);
        EXPECT_EQ(e.error(), EngineError::FileStalled);
        EXPECT_FALSE(e.errorText().empty());
    }
    EXPECT_FALSE(share.released());
}

// A file refused because its share did not answer is tried again by Play once the share
// answers: it opens and plays, with no word of the stall left.
TEST(StalledShare, PlayTriesARefusedFileAgain)
{
    const StallingShare share(fixture("cbr.mp3"), 0, 0);
    REQUIRE_MOUNTED(share);
    engine::Engine e(silentOutput());
    e.open(share.path());
    ASSERT_TRUE(waitUntil([&] { return !e.opening(); }, std::chrono::seconds(20)));
    ASSERT_EQ(e.error(), EngineError::FileStalled);
    share.release();
    e.play();
    ASSERT_TRUE(waitUntil([&] { return e.state() == PlayState::Playing; }, std::chrono::seconds(10)))
        << "Play did not try the refused file again: " << e.errorText();
    EXPECT_DOUBLE_EQ(e.duration(), 8.0);
    EXPECT_EQ(e.error(), EngineError::None) << e.errorText();
    EXPECT_TRUE(waitUntil([&] { return e.position() > 0.2; }, std::chrono::seconds(5)));
}

// The position after a seek is where the decoder landed: a seek sent while the frames are
// still counted, past where the file ends, lands at the end the count finds, and the
// position says so (never past the duration), paused and stopped alike.
TEST(LongFile, ASeekPastTheEndWhileCountingLandsAtTheEnd)
{
    for (const bool paused : {true, false}) {
        SCOPED_TRACE(paused ? "paused" : "stopped");
        engine::Engine e(silentOutput());
        e.open(fixture("long-3h.mp3"));
        if (paused) {
            e.play();
            e.pause();
        }
        e.seek(1e6);
        ASSERT_TRUE(waitUntil([&] { return !e.opening(); }, std::chrono::seconds(60)));
        ASSERT_TRUE(e.sync());
        ASSERT_GT(e.duration(), 3600.0);
        ASSERT_TRUE(waitUntil([&] { return e.position() <= e.duration(); }, std::chrono::seconds(5)))
            << "the position " << e.position() << " is past the duration " << e.duration();
        EXPECT_NEAR(e.position(), e.duration(), 0.1);
    }
}

class HugeTag : public testing::TestWithParam<const char*> {};

// A file behind a 200 MB ID3v2 tag (a picture, say), made here: the tag is stepped over by
// its offset, so the engine's memory stays small while the file opens (its length from its
// header, or from a count of its frames) and plays.
TEST_P(HugeTag, IsSteppedOverNotHeld)
{
    char dir[] = "/tmp/corvanta-huge-tag-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/huge-tag.mp3";
    {
        constexpr uint32_t kTagBytes = 200'000'000;
        std::ofstream out(path, std::ios::binary);
        const unsigned char header[10] = {'I',
                                          'D',
                                          '3',
                                          3,
                                          0,
                                          0,
                                          (kTagBytes >> 21) & 0x7F,
                                          (kTagBytes >> 14) & 0x7F,
                                          (kTagBytes >> 7) & 0x7F,
                                          kTagBytes & 0x7F};
        out.write(reinterpret_cast<const char*>(header), sizeof header);
        const std::vector<char> padding(1 << 20, 0);
        for (uint32_t left = kTagBytes; left > 0;) {
            const uint32_t n = std::min<uint32_t>(left, static_cast<uint32_t>(padding.size()));
            out.write(padding.data(), n);
            left -= n;
        }
        std::ifstream sound(fixture(GetParam()), std::ios::binary);
        out << sound.rdbuf();
        ASSERT_TRUE(out.good());
    }
    const long before = statusKb("VmHWM");
    {
        engine::Engine e(silentOutput());
        e.open(path);
        ASSERT_TRUE(e.sync(std::chrono::seconds(30)));
        ASSERT_EQ(e.state(), PlayState::Stopped) << e.errorText();
        EXPECT_NEAR(e.duration(), 8.0, 0.05);
        e.play();
        EXPECT_TRUE(waitUntil([&] { return e.position() > 1.0; }));
    }
    const long grownKb = statusKb("VmHWM") - before;
    std::remove(path.c_str());
    rmdir(dir);
    EXPECT_LT(grownKb, 16 * 1024) << "the peak resident memory grew by " << grownKb / 1024 << " MB";
}

INSTANTIATE_TEST_SUITE_P(Files, HugeTag, testing::Values("cbr.mp3", "vbr-noxing.mp3"),
                         [](const auto& info) { return info.param[0] == 'c' ? "HeaderLength" : "CountedLength"; });

struct LongCase {
    const char* file;
    const char* piece;  // the file is this piece over and over
    int pieces;
    double seekTo;  // seconds; for the VBR file beyond the length the library estimates before the count
};

class LongCount : public testing::TestWithParam<LongCase> {};

// Long files without a length in their header have all their frames counted (a tenth of
// a second or more for the 3 hours of VBR and the 12 hours). Play sent right after the
// open plays while they are counted (the open is shown done only with the exact length,
// by then the file has been heard already); Pause and a seek near the end sent right
// after the open land where they were sent once the count gives the way there, also past
// the length estimated before the count.
TEST_P(LongCount, CommandsAreCarriedOutWhileTheFramesAreCounted)
{
    const LongCase c = GetParam();
    engine::Engine e(silentOutput());
    e.open(fixture(c.piece));
    ASSERT_TRUE(e.sync());
    const double exact = e.duration() * c.pieces;

    // Played while counting: heard already when the open is done.
    e.open(fixture(c.file));
    e.play();
    ASSERT_TRUE(waitUntil([&] { return !e.opening(); }, std::chrono::seconds(60)));
    EXPECT_GT(e.position(), 0.0) << "Play was carried out only after the count";
    EXPECT_NEAR(e.duration(), exact, 1e-6);

    e.open(fixture(c.file));
    e.play();
    e.pause();
    e.seek(c.seekTo);
    ASSERT_TRUE(waitUntil([&] { return !e.opening(); }, std::chrono::seconds(60)));
    EXPECT_NEAR(e.duration(), exact, 1e-6);
    ASSERT_TRUE(e.sync());
    EXPECT_EQ(e.state(), PlayState::Paused);
    EXPECT_NEAR(e.position(), c.seekTo, 1e-3);
    e.play();
    ASSERT_TRUE(waitUntil([&] { return e.position() > c.seekTo + 0.1; }));
    EXPECT_LT(e.position(), c.seekTo + 2.0);
}

INSTANTIATE_TEST_SUITE_P(Files, LongCount,
                         testing::Values(LongCase{"long-3h.mp3", "long-piece.mp3", 1080, 8000.0},
                                         LongCase{"long-12h.mp3", "long-piece-8k.mp3", 4320, 40000.0}),
                         [](const auto& info) { return info.param.file[5] == '3' ? "ThreeHoursVbr" : "TwelveHours"; });

// Long files: hours of frames without a length in the header. The open runs on the
// engine's thread while the caller goes on, and the length counts every frame: the files
// are a short piece over and over, so they hold exactly that many pieces.
#include "Fixtures.h"
#include "SilentOutput.h"

#include "engine/Engine.h"

#include <gtest/gtest.h>

using namespace enginetest;
using engine::PlayState;

namespace {

struct LongFile {
    const char* file;
    const char* piece;
    int pieces;
};

class LongFiles : public testing::TestWithParam<LongFile> {};

}  // namespace

TEST_P(LongFiles, OpenWithoutWaitingAndPlayToTheirExactEnd)
{
    const LongFile c = GetParam();
    engine::Engine e(silentOutput());
    e.open(fixture(c.piece));
    ASSERT_TRUE(e.sync());
    const double piece = e.duration();
    ASSERT_GT(piece, 9.0) << e.errorText();

    e.open(fixture(c.file));
    EXPECT_TRUE(e.opening());  // open() returned before the scan
    ASSERT_TRUE(waitUntil([&] { return !e.opening(); }, std::chrono::seconds(60)));
    ASSERT_EQ(e.state(), PlayState::Stopped) << e.errorText();
    EXPECT_EQ(e.errorText(), "");
    EXPECT_NEAR(e.duration(), piece * c.pieces, 1e-6);

    // The last half second plays, and the end is the end of the file.
    e.seek(e.duration() - 0.5);
    e.play();
    ASSERT_TRUE(waitUntil([&] { return e.position() > e.duration() - 0.4; }));
    ASSERT_TRUE(waitUntil([&] { return e.state() == PlayState::Stopped; }));
    EXPECT_EQ(e.position(), 0.0);
    EXPECT_EQ(e.errorText(), "");
}

INSTANTIATE_TEST_SUITE_P(Files, LongFiles,
                         testing::Values(LongFile{"long-3h.mp3", "long-piece.mp3", 1080},
                                         LongFile{"long-12h.mp3", "long-piece-8k.mp3", 4320}),
                         [](const auto& info) { return info.param.file[5] == '3' ? "ThreeHoursVbr" : "TwelveHours"; });

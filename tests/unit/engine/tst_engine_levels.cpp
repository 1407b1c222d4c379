// The engine's pure rules: balance and mute gains, the device volume's mapping to the
// sound server's scale, the frames kept for rewriting, and the published position.
#include "engine/PositionReport.h"
#include "engine/error/EngineError.h"
#include "engine/output/DeviceVolume.h"
#include "engine/output/FrameHistory.h"
#include "engine/output/StereoGain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

using namespace engine;

namespace {

// A gain of 0 comes out as minus infinity, while 0.5 gives about -6.02 dB.
double db(float gain)
{
    return 20 * std::log10(gain);
}

}  // namespace

// Balance counts hundredths of a decibel. A negative value lowers the right channel and a positive
// one the left, so -2500 keeps left at 0 dB and puts right at -25 dB.
struct GainCase {
    int32_t balance;
    bool mute;
    double leftDb, rightDb;  // -inf: silent
};

class Gain : public testing::TestWithParam<GainCase> {};

TEST_P(Gain, TakesHundredthsOfADbOffTheOtherChannel)
{
    const GainCase c = GetParam();
    const StereoGain g = stereoGain(c.balance, c.mute);
    // Silence must be a gain of exactly zero, because a tolerance means nothing around minus
    // infinity.
    if (std::isinf(c.leftDb))
        EXPECT_EQ(g.left, 0.0f);
    else
        EXPECT_NEAR(db(g.left), c.leftDb, 1e-4);
    if (std::isinf(c.rightDb))
        EXPECT_EQ(g.right, 0.0f);
    else
        EXPECT_NEAR(db(g.right), c.rightDb, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Balance, Gain,
                         testing::Values(GainCase{0, false, 0, 0}, GainCase{-10000, false, 0, -100},
                                         GainCase{10000, false, -100, 0}, GainCase{-2500, false, 0, -25},
                                         GainCase{5000, false, -50, 0},
                                         GainCase{-20000, false, 0, -100},  // held to the range
                                         GainCase{10000, true, -INFINITY, -INFINITY},
                                         GainCase{0, true, -INFINITY, -INFINITY}));

TEST(Gain, AppliesPerChannel)
{
    float samples[] = {1, 1, 0.5f, -0.5f};
    // The 2 counts frames, not floats. Left and right are interleaved, so samples[3] is the second
    // frame's right value: -0.5 * 0.25 = -0.125.
    applyGain(samples, 2, {0.5f, 0.25f});
    EXPECT_FLOAT_EQ(samples[0], 0.5f);
    EXPECT_FLOAT_EQ(samples[1], 0.25f);
    EXPECT_FLOAT_EQ(samples[2], 0.25f);
    EXPECT_FLOAT_EQ(samples[3], -0.125f);
}

// The seven device-volume steps' levels as linear shares of full scale.
TEST(DeviceVolume, LevelsAreLinearSharesOfFullScale)
{
    struct Row {
        uint32_t level16;
        double db;
    };
    constexpr Row rows[] = {
        {0xFFFF, 0.0}, {0xD554, -1.58}, {0xAAAA, -3.52}, {0x7FFF, -6.02}, {0x5555, -9.54}, {0x2AAA, -15.56},
    };
    // The share is the level over 65535: 0x7FFF is 32767, just under half, hence -6.02 dB. Level 0
    // has no finite logarithm and is checked on its own below.
    for (const Row& r : rows)
        EXPECT_NEAR(20 * std::log10(linearShare(r.level16)), r.db, 0.005) << std::hex << r.level16;
    EXPECT_EQ(linearShare(0), 0.0);
    EXPECT_EQ(leftLevel(0x12345678), 0x5678u);
    EXPECT_EQ(rightLevel(0x12345678), 0x1234u);
}

TEST(FrameHistory, KeepsTheLastFramesAcrossTheWrap)
{
    FrameHistory h(5);
    std::vector<float> in(2 * 7);
    std::iota(in.begin(), in.end(), 0.0f);  // frames 0..6
    h.push(in.data(), 3);
    // A frame is two floats, so + 6 starts at frame 3. Seven frames have then gone into room for
    // five, which drops frames 0 and 1.
    h.push(in.data() + 6, 4);
    EXPECT_EQ(h.size(), 5u);
    const std::vector<float> tail = h.tail(3);  // frames 4, 5, 6
    EXPECT_EQ(tail, (std::vector<float>{8, 9, 10, 11, 12, 13}));
    // Asking for more than is held gives everything held: 5 frames, 10 floats.
    EXPECT_EQ(h.tail(99).size(), 10u);
    h.push(in.data(), 7);  // more than it holds at once
    EXPECT_EQ(h.tail(1), (std::vector<float>{12, 13}));
    h.clear();
    EXPECT_TRUE(h.tail(3).empty());
}

TEST(PositionReport, AdvancesWhileRunningUpToItsLimit)
{
    using Clock = PositionReport::Clock;
    PositionReport r;
    const auto t = Clock::now();
    // While running, the position grows with the clock from the published time and stops at the
    // third argument: 250 ms later it reads 10.25, and 5 s later 10.5, not 15.
    r.publish(10.0, true, 10.5, t);
    EXPECT_DOUBLE_EQ(r.read(t), 10.0);
    EXPECT_NEAR(r.read(t + std::chrono::milliseconds(250)), 10.25, 1e-9);
    EXPECT_DOUBLE_EQ(r.read(t + std::chrono::seconds(5)), 10.5);
    r.publish(3.0, false, 4.0, t);
    EXPECT_DOUBLE_EQ(r.read(t + std::chrono::seconds(5)), 3.0);
}

// Every error up to and including the last has words, and the value after the last has
// none, so kLastEngineError is really the last: an error added after it fails here
// until it is counted, and one without words does not build.
TEST(EngineError, EveryErrorHasPlainWords)
{
    EXPECT_STREQ(explain(EngineError::None).words, "");
    const int last = static_cast<int>(kLastEngineError);
    for (int e = 1; e <= last; ++e)
        EXPECT_STRNE(explain(static_cast<EngineError>(e)).words, "") << "error " << e << " has no words";
    EXPECT_STREQ(explain(static_cast<EngineError>(last + 1)).words, "")
        << "error " << last + 1 << " has words: kLastEngineError is not the last";
    EXPECT_EQ(describe(EngineError::NotMp3), "not an MP3 file");
    EXPECT_EQ(describe(EngineError::FileNotFound), "file not found");
    EXPECT_EQ(explain(EngineError::NoSoundLibrary).effect, ErrorEffect::PlaysSilently);
    EXPECT_EQ(explain(EngineError::FileStalled).effect, ErrorEffect::FileFails);
    EXPECT_EQ(explain(EngineError::FileUnreadable).effect, ErrorEffect::None);
}

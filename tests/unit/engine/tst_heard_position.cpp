// The heard position as the engine's thread works it out, driven by a sink whose delay
// and running state the test sets.
#include "engine/HeardPosition.h"
#include "engine/output/SilentSink.h"
#include "engine/output/Sink.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace engine;
using namespace std::chrono_literals;

namespace {

constexpr long kRate = 1000;  // frames a second: a frame is a millisecond

class FakeSink final : public Sink {
public:
    SinkKind kind() const override { return SinkKind::Pulse; }
    bool failed() override { return false; }
    size_t writableFrames() override { return 0; }
    void write(const float*, size_t, StereoGain) override {}
    void rewrite(const float*, size_t) override {}
    std::optional<double> delayFrames() override { return delay; }
    bool running() override { return playing; }
    void setPaused(bool) override {}
    void flush() override {}
    void drain() override {}
    bool drained() override { return false; }
    std::chrono::nanoseconds nextRoundWithin() override { return 1h; }
    void setVolume(uint32_t) override {}

    std::optional<double> delay;
    bool playing = false;
};

struct Step {
    const char* what;
    int64_t startAt = -1;  // a new segment from this frame, if not negative
    size_t wrote = 0;
    std::optional<double> delay;
    bool running = false;
    PlayState state = PlayState::Playing;
    double hold = -1;        // paused at these seconds, if not negative
    double heard = 0;        // the position published
    double inOneSecond = 0;  // the position read a second later
};

}  // namespace

// One sink through a file's life: each step changes what the sink says or what the engine
// did, and the published position follows.
TEST(HeardPosition, FollowsWhatTheSinkHasPlayed)
{
    const std::vector<Step> steps = {
        {"stopped at the top", 0, 0, std::nullopt, false, PlayState::Stopped, -1, 0.0, 0.0},
        {"written, the delay not known yet: nothing heard", -1, 500, std::nullopt, false, PlayState::Playing, -1, 0.0,
         0.0},
        {"the sink holds 300 frames of 500", -1, 0, 300.0, true, PlayState::Playing, -1, 0.2, 0.5},
        {"more written, the clock runs up to what was written", -1, 500, 700.0, true, PlayState::Playing, -1, 0.3, 1.0},
        {"a report saying less than the clock does not step back", -1, 0, 900.0, true, PlayState::Playing, -1, 0.3,
         1.0},
        {"paused: held where it was heard", -1, 0, 400.0, false, PlayState::Paused, 0.6, 0.6, 0.6},
        {"seek while paused: held at the landing", 2500, 0, std::nullopt, false, PlayState::Paused, 2.5, 2.5, 2.5},
        {"playing on from the seek", -1, 400, 100.0, true, PlayState::Playing, -1, 2.8, 2.9},
        {"a seek back starts a new segment", 1000, 0, std::nullopt, false, PlayState::Playing, -1, 1.0, 1.0},
        {"a new sink after a lost one: from where it was heard", 1000, 300, std::nullopt, false, PlayState::Playing, -1,
         1.0, 1.0},
        {"a delay larger than what was written counts nothing heard", -1, 0, 1000.0, true, PlayState::Playing, -1, 1.0,
         1.3},
        {"stopped: the top", 0, 0, std::nullopt, false, PlayState::Stopped, -1, 0.0, 0.0},
        {"no file", -1, 0, std::nullopt, false, PlayState::NoFile, -1, 0.0, 0.0},
    };
    FakeSink sink;
    HeardPosition position;
    position.setRate(kRate);
    PositionReport report;
    const auto t0 = PositionReport::Clock::now();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.startAt >= 0)
            position.startAt(s.startAt);
        position.wrote(s.wrote);
        sink.delay = s.delay;
        sink.playing = s.running;
        if (s.hold >= 0)
            position.hold(s.hold);
        position.publish(report, s.state, &sink, t0);
        EXPECT_NEAR(report.read(t0), s.heard, 1e-9);
        EXPECT_NEAR(report.read(t0 + 1s), s.inOneSecond, 1e-9);
    }
}

// The silent clock that consumes at once has nothing unheard: all that was written is heard.
TEST(HeardPosition, OnTheUnpacedSilentClockAllThatWasWrittenIsHeard)
{
    SilentSink sink(kRate, false);
    HeardPosition position;
    position.setRate(kRate);
    position.startAt(250);
    const std::vector<float> samples(2 * 750);
    sink.write(samples.data(), 750, StereoGain{});
    position.wrote(750);
    EXPECT_DOUBLE_EQ(position.heard(sink), 1.0);
    PositionReport report;
    position.publish(report, PlayState::Stopped, &sink);
    EXPECT_DOUBLE_EQ(report.read(), 1.0);
}

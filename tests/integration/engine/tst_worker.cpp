// The engine's worker on a real file with sinks the test hands it: when its sink is lost,
// and when the server comes back, it goes on from the position heard on the last sink.
#include "Fixtures.h"

#include "engine/Report.h"
#include "engine/SinkSource.h"
#include "engine/Worker.h"
#include "engine/output/Wakeup.h"

#include <gtest/gtest.h>

#include <vector>

using namespace enginetest;
using namespace engine;

namespace {

constexpr long kRate = 44100;  // cbr.mp3's

// Takes a fifth of a second a round; has played what the test says.
class FakeSink final : public Sink {
public:
    explicit FakeSink(SinkKind kind) : kind_(kind) {}
    SinkKind kind() const override { return kind_; }
    bool failed() override { return lost; }
    size_t writableFrames() override { return kRate / 5; }
    void write(const float*, size_t frames, StereoGain) override { written += static_cast<int64_t>(frames); }
    void rewrite(const float*, size_t) override {}
    std::optional<double> delayFrames() override { return static_cast<double>(written - played); }
    bool running() override { return false; }  // the position moves only as the test says
    void setPaused(bool) override {}
    void flush() override { written = played = 0; }
    void drain() override {}
    bool drained() override { return false; }
    std::chrono::nanoseconds nextRoundWithin() override { return std::chrono::hours(1); }
    void setVolume(uint32_t) override {}

    int64_t written = 0;
    int64_t played = 0;
    bool lost = false;

private:
    SinkKind kind_;
};

// The sound server's stream first; once it is lost, a silent stand-in until the server is
// back.
class FakeSinks final : public SinkSource {
public:
    Made make(long, uint32_t) override { return {add(SinkKind::Pulse)}; }
    bool serverWanted() const override { return true; }
    std::unique_ptr<Sink> regained(long, uint32_t, bool) override
    {
        return serverBack ? add(SinkKind::Pulse) : nullptr;
    }
    EngineError missing() const override { return EngineError::None; }
    Clock::time_point nextLook() const override { return Clock::now() + std::chrono::hours(1); }
    std::unique_ptr<Sink> replaceLost(long, uint32_t) override { return add(SinkKind::Silent); }
    void setMediaName(const std::string&) override {}

    FakeSink& last() { return *made.back(); }
    std::vector<FakeSink*> made;
    bool serverBack = false;

private:
    std::unique_ptr<Sink> add(SinkKind kind)
    {
        auto sink = std::make_unique<FakeSink>(kind);
        made.push_back(sink.get());
        return sink;
    }
};

struct NoWakeup final : Wakeup {
    void wake() override {}
    bool waitForWake(std::chrono::nanoseconds) override { return false; }
};

}  // namespace

TEST(Worker, GoesOnFromTheHeardPositionOnEachNewSink)
{
    auto* sinks = new FakeSinks;
    NoWakeup wakeup;
    Report report;
    Worker worker(std::unique_ptr<SinkSource>(sinks), wakeup, report);
    // Rounds, as the engine's thread makes them, until `done` holds.
    const auto roundsUntil = [&](auto done) {
        return waitUntil([&] {
            worker.run();
            return done();
        });
    };
    Command open(Command::Kind::Open, 0, 0, fixture("cbr.mp3"));
    open.serial = 1;
    worker.apply(open);
    ASSERT_TRUE(roundsUntil([&] { return report.openedSerial.load() == 1; }));
    ASSERT_EQ(report.state.load(), PlayState::Stopped);
    worker.apply(Command(Command::Kind::Play));

    struct Step {
        const char* what;
        SinkKind sink;
        int64_t played;  // frames the sink has played
        double heard;    // seconds
        EngineError error;
    };
    const Step steps[] = {
        {"the server's stream has played a second", SinkKind::Pulse, kRate, 1.0, EngineError::None},
        {"lost: the silent clock goes on from there", SinkKind::Silent, kRate / 2, 1.5, EngineError::SoundServerLost},
        {"the server back: its new stream goes on", SinkKind::Pulse, kRate / 10, 1.6, EngineError::None},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.sink == SinkKind::Silent)
            sinks->last().lost = true;
        else if (sinks->made.size() > 1)
            sinks->serverBack = true;
        ASSERT_TRUE(roundsUntil([&] { return report.sink.load() == s.sink && sinks->last().written >= s.played; }));
        EXPECT_EQ(report.error.load(), s.error);
        FakeSink& sink = sinks->last();
        EXPECT_NEAR(report.position.read(), s.heard - static_cast<double>(s.played) / kRate, 1e-3);
        sink.played = s.played;
        worker.run();
        EXPECT_NEAR(report.position.read(), s.heard, 1e-3);
    }
    EXPECT_EQ(sinks->made.size(), 3u);
}

// What comes out of the sound server: the engine plays to a private null sink whose
// monitor is recorded with parec, and the recording is measured.
#include "Signal.h"
#include "SoundTest.h"

#include "engine/input/Decoder.h"
#include "engine/output/StereoGain.h"

#include <pulse/volume.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

using namespace enginetest;
using engine::PlayState;

namespace {

constexpr int kRate = Recorder::kRate;
constexpr double kHalfScaleSineDb = -9.03;  // RMS of a sine at half of full scale

// The sink input's volume as `pactl list sink-inputs` shows it: the left channel's raw
// value, or -1.
long mixerVolume(const PrivatePulse& pulse)
{
    const std::string out = pulse.pactl({"list", "sink-inputs"});
    const std::string key = "Volume: front-left: ";
    const size_t at = out.find(key);
    return at == std::string::npos ? -1 : std::strtol(out.c_str() + at + key.size(), nullptr, 10);
}

// Waits until the recording holds `after` seconds past frame `from`.
void recordUntil(const Recorder& rec, size_t from, double after)
{
    waitUntil([&] { return rec.frames() >= from + static_cast<size_t>(after * kRate); }, std::chrono::seconds(5));
}

}  // namespace

// Left and right carry different tones and reach the right channels; balance, mute and
// the device volume change the measured levels by what each promises, measured from
// 100 ms after the change.
TEST_F(SoundTest, ChannelsBalanceMuteAndDeviceVolume)
{
    auto e = engineWith("lr.mp3");
    Recorder rec(pulse.address());
    ASSERT_TRUE(rec.started());
    e->play();
    ASSERT_TRUE(waitUntil([&] { return e->position() > 0.3; }));

    struct Step {
        const char* name;
        std::function<void()> act;
        double left;      // expected level of 440 Hz on the left, dB relative to the file; nan: silent
        double right;     // expected level of 1000 Hz on the right
        long mixer = -1;  // the level the desktop mixer shows then (raw), -1: not checked
    };
    const double silent = NAN;
    auto both = [&](uint32_t level16) { return level16 | (level16 << 16); };
    // Each level is its share of full scale as a linear amplitude; the mixer shows the
    // server's volume for that amplitude.
    auto shareDb = [](uint32_t level16) { return 20 * std::log10(level16 / 65535.0); };
    std::vector<Step> steps{
        {"centre", [&] { e->setBalance(0); }, 0, 0},
        {"balance -10000", [&] { e->setBalance(-10000); }, 0, silent},
        {"balance +10000", [&] { e->setBalance(10000); }, silent, 0},
        {"balance -5000", [&] { e->setBalance(-5000); }, 0, -50},
        {"balance 0", [&] { e->setBalance(0); }, 0, 0},
        {"mute", [&] { e->setMute(true); }, silent, silent},
        {"unmute", [&] { e->setMute(false); }, 0, 0},
    };
    for (uint32_t level : {0xFFFFu, 0xD554u, 0xAAAAu, 0x7FFFu, 0x5555u, 0x2AAAu}) {
        const double db = shareDb(level);
        steps.push_back({"device volume", [&, level] { e->setDeviceVolume(both(level)); }, db, db,
                         static_cast<long>(pa_sw_volume_from_linear(level / 65535.0))});
    }
    steps.push_back({"device volume 0", [&] { e->setDeviceVolume(0); }, silent, silent, 0});

    const auto samples = [&] { return rec.samples(); };
    // The first step measures the file's own level; the others are taken against it.
    double refLeft = kHalfScaleSineDb, refRight = kHalfScaleSineDb;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        const size_t from = rec.frames() + kRate / 10;  // 100 ms after the change
        const size_t to = from + kRate / 5;
        recordUntil(rec, from, 0.2);
        const auto s = samples();
        const double l440 = toneDb(s, 0, from, to, 440, kRate);
        const double r1000 = toneDb(s, 1, from, to, 1000, kRate);
        if (&step == &steps.front()) {
            EXPECT_NEAR(l440, kHalfScaleSineDb, 0.5);
            EXPECT_NEAR(r1000, kHalfScaleSineDb, 0.5);
            refLeft = l440;
            refRight = r1000;
        }
        if (std::getenv("ENGINE_TEST_VERBOSE"))
            std::printf("%-16s L440 %7.2f dB  R1000 %7.2f dB  rms L %7.2f R %7.2f\n", step.name, l440, r1000,
                        rmsDb(s, 0, from, to), rmsDb(s, 1, from, to));
        if (std::isnan(step.left))
            EXPECT_LT(rmsDb(s, 0, from, to), -90.0);
        else
            EXPECT_NEAR(l440, refLeft + step.left, 0.2);
        if (std::isnan(step.right))
            EXPECT_LT(rmsDb(s, 1, from, to), -90.0);
        else
            EXPECT_NEAR(r1000, refRight + step.right, 0.2);
        // Each tone stays on its own side.
        if (!std::isnan(step.left) && !std::isnan(step.right)) {
            EXPECT_LT(toneDb(s, 0, from, to, 1000, kRate), l440 - 60);
            EXPECT_LT(toneDb(s, 1, from, to, 440, kRate), r1000 - 60);
        }
        if (step.mixer >= 0) {
            ASSERT_TRUE(e->sync());
            EXPECT_TRUE(waitUntil([&] { return mixerVolume(pulse) == step.mixer; }, std::chrono::seconds(2)))
                << "the mixer shows " << mixerVolume(pulse) << ", not " << step.mixer;
        }
    }
}

// A level given to the stream from elsewhere soon after it is up (as a session manager
// gives it the one it kept) is put back to the device volume, once: the next one, as from
// a mixer, stays, and is published as the level from outside (40 % of the mixer's cubic
// scale is 0.064 of full scale); the device volume set after it is the stream's again.
TEST_F(SoundTest, ALevelFromElsewhereIsPutBackOnce)
{
    auto e = engineWith("lr.mp3");
    const std::string out = pulse.pactl({"list", "short", "sink-inputs"});
    const std::string input = out.substr(0, out.find('\t'));
    ASSERT_FALSE(input.empty()) << "no stream on the server";
    const long ours = PA_VOLUME_NORM;  // the engine's device volume is full until set
    ASSERT_TRUE(waitUntil([&] { return mixerVolume(pulse) == ours; }, std::chrono::seconds(2)));
    pulse.pactl({"set-sink-input-volume", input, "30%"});
    EXPECT_TRUE(waitUntil([&] { return mixerVolume(pulse) == ours; }, std::chrono::seconds(2)))
        << "the level from elsewhere stayed: " << mixerVolume(pulse);
    pulse.pactl({"set-sink-input-volume", input, "40%"});
    const long theirs = mixerVolume(pulse);
    EXPECT_NE(theirs, ours);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(mixerVolume(pulse), theirs) << "a second level from elsewhere was put back too";
    const engine::OutsideLevel outside = e->outsideLevel();
    EXPECT_EQ(outside.changes, 1u);
    const uint32_t channel = static_cast<uint32_t>(std::lround(0.4 * 0.4 * 0.4 * 0xFFFF));
    EXPECT_NEAR(double(outside.level & 0xFFFF), channel, 2);
    EXPECT_NEAR(double(outside.level >> 16), channel, 2);
    e->setDeviceVolume(0x7FFF7FFF);
    EXPECT_TRUE(waitUntil([&] { return std::abs(mixerVolume(pulse) - 52016) <= 1; }, std::chrono::seconds(2)))
        << "the device volume after it did not reach the stream: " << mixerVolume(pulse);
    EXPECT_EQ(e->outsideLevel().changes, 1u) << "the engine's own level counted as one from outside";
}

namespace {

// The markers file: 440 Hz on the left throughout, 1000 Hz on the right during the first
// half of every second. A burst onset in the recording is a whole second of the file.
struct Marker {
    size_t frame;  // in the recording
};

// Onsets of the right channel that follow 0.4 s of quiet on it while the left channel
// sounded throughout: the starts of bursts, not the audio coming back after a pause.
std::vector<size_t> markers(const std::vector<int16_t>& s)
{
    std::vector<size_t> found;
    for (size_t f : onsets(s, 1, 0.25, static_cast<size_t>(0.4 * kRate))) {
        const size_t back = static_cast<size_t>(0.45 * kRate);
        if (f < back)
            continue;
        bool leftSounded = true;
        for (size_t from = f - back; from + kRate / 100 <= f; from += kRate / 100)
            leftSounded = leftSounded && rmsDb(s, 0, from, from + kRate / 100) > -20;
        if (leftSounded)
            found.push_back(f);
    }
    return found;
}

// The file time heard at recording frame n, from the last marker before it (which must
// come after `since`, so that nothing moved the position in between); `near` picks the
// second. Returns NAN when no marker fits.
double contentAt(const std::vector<size_t>& marks, size_t n, size_t since, double near)
{
    for (auto it = marks.rbegin(); it != marks.rend(); ++it) {
        if (*it > n)
            continue;
        if (*it < since || n - *it > static_cast<size_t>(kRate))
            return NAN;
        const double after = static_cast<double>(n - *it) / kRate;
        return std::round(near - after) + after;
    }
    return NAN;
}

}  // namespace

// The position the engine reports is what the recording holds at that moment: while
// playing, after pause and play, and after a seek.
TEST_F(SoundTest, PositionMatchesWhatIsHeard)
{
    auto e = engineWith("markers.mp3");
    Recorder rec(pulse.address());
    ASSERT_TRUE(rec.started());
    using Clock = Recorder::Clock;

    struct Reading {
        Clock::time_point at;
        double position;
    };
    std::vector<Reading> readings;
    auto follow = [&](int ms) {
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < end) {
            readings.push_back({Clock::now(), e->position()});
            sleepMs(10);
        }
    };
    std::vector<Clock::time_point> moves;  // where the position was moved by a command

    e->play();
    ASSERT_TRUE(waitUntil([&] { return e->position() > 0; }));
    moves.push_back(Clock::now());
    follow(2700);

    const auto pauseCalled = Clock::now();
    e->pause();
    ASSERT_TRUE(e->sync());
    const double paused = e->position();
    const auto pausedAt = Clock::now();
    moves.push_back(pausedAt);
    sleepMs(600);
    EXPECT_EQ(e->position(), paused);

    e->play();
    moves.push_back(Clock::now());
    follow(2200);

    const auto seekCalled = Clock::now();
    e->seek(20.0);
    EXPECT_NEAR(e->position(), 20.0, 0.02);  // at once
    moves.push_back(Clock::now());
    follow(2200);

    const auto stopCalled = Clock::now();
    e->stop();
    EXPECT_EQ(e->position(), 0.0);
    sleepMs(400);
    EXPECT_EQ(e->position(), 0.0);
    rec.stop();

    const std::vector<int16_t> s = rec.samples();
    const std::vector<size_t> marks = markers(s);
    ASSERT_GE(marks.size(), 5u);

    // While playing.
    int compared = 0;
    double worst = 0;
    for (const Reading& r : readings) {
        size_t since = 0;
        bool settled = true;
        for (const auto& m : moves) {
            if (r.at >= m)
                since = rec.framesAt(m);
            settled = settled && !(r.at >= m && r.at < m + std::chrono::milliseconds(300));
        }
        if (!settled || r.position <= 0)
            continue;
        const double heard = contentAt(marks, rec.framesAt(r.at), since, r.position);
        if (std::isnan(heard))
            continue;
        ++compared;
        worst = std::max(worst, std::abs(r.position - heard));
        EXPECT_NEAR(r.position, heard, 0.05) << "at a reading of " << r.position << " s";
    }
    EXPECT_GE(compared, 100);
    RecordProperty("worst_difference_ms", static_cast<int>(worst * 1000));
    if (std::getenv("ENGINE_TEST_VERBOSE"))
        std::printf("%d readings compared, worst difference %.1f ms\n", compared, worst * 1000);

    // Paused: the sound stopped where the position stopped...
    size_t silentFrom = rec.framesAt(moves[1]) - kRate / 2;
    while (silentFrom + kRate / 100 < s.size() && rmsDb(s, 0, silentFrom, silentFrom + kRate / 100) > -40)
        silentFrom += kRate / 200;
    EXPECT_NEAR(contentAt(marks, silentFrom, rec.framesAt(moves[0]), paused), paused, 0.05);
    EXPECT_LE(silentFrom, rec.framesAt(pauseCalled) + kRate / 10) << "the pause was heard late";

    // ...and resumed from there. The
    // first marker after the resume lies as far after the resume as its second lies after
    // the paused position.
    const size_t resumeFrom = rec.framesAt(moves[2]);
    size_t resumed = resumeFrom;
    while (resumed + 2 * kRate / 100 < s.size() && rmsDb(s, 0, resumed, resumed + kRate / 100) < -20)
        resumed += kRate / 100;
    size_t next = 0;
    for (size_t m : marks)
        if (m > resumed) {
            next = m;
            break;
        }
    ASSERT_GT(next, resumed);
    const double second = std::round(paused + static_cast<double>(next - resumed) / kRate);
    EXPECT_NEAR(second - static_cast<double>(next - resumed) / kRate, paused, 0.05);

    // The seek was heard at once: the marker of second 21 lies one second after the sound
    // of second 20 began, and that was less than 100 ms after the call.
    const size_t seekFrom = rec.framesAt(seekCalled);
    size_t marker21 = 0;
    for (size_t m : marks)
        if (m > seekFrom + kRate / 2) {
            marker21 = m;
            break;
        }
    ASSERT_GT(marker21, seekFrom);
    EXPECT_LT(static_cast<double>(marker21) - kRate, static_cast<double>(seekFrom + kRate / 10))
        << "the seek was heard late";
    EXPECT_GT(static_cast<double>(marker21) - kRate, static_cast<double>(seekFrom) - kRate / 10.0);

    if (std::getenv("ENGINE_TEST_VERBOSE"))
        std::printf("pause heard after %.1f ms, seek after %.1f ms\n",
                    (static_cast<double>(silentFrom) - rec.framesAt(pauseCalled)) * 1000 / kRate,
                    (static_cast<double>(marker21) - kRate - seekFrom) * 1000 / kRate);

    // The stop was heard at once: silence from 100 ms after the call.
    const size_t stopFrom = rec.framesAt(stopCalled) + kRate / 10;
    EXPECT_LT(rmsDb(s, 0, stopFrom, stopFrom + kRate / 5), -90.0) << "the stop was heard late";
}

namespace {

// The file's frames as the decoder gives them: what the recording is compared with.
std::vector<float> decoded(const std::string& path)
{
    engine::Decoder d;
    std::vector<float> frames;
    if (d.open(path) != engine::EngineError::None)
        return frames;
    for (;;) {
        const engine::Decoder::Read r = d.read(4096);
        frames.insert(frames.end(), r.samples, r.samples + 2 * r.frames);
        if (r.end)
            return frames;
    }
}

// The server turns the float samples into 16-bit ones; a frame lost or played twice shows
// as a step of thousands in this music-like file.
constexpr int kTolerance = 2;
constexpr size_t kWindow = 2048;  // frames located in the file

// Waits until the engine played the file out, and the recording has the tail.
void playOut(engine::Engine& e, const Recorder& rec)
{
    EXPECT_TRUE(waitUntil([&] { return e.state() == PlayState::Stopped; }, std::chrono::seconds(15)));
    recordUntil(rec, rec.frames(), 0.3);
}

struct Step {
    enum class Kind { Wait, Pause, Play, Seek } kind;
    double value = 0;  // seconds to wait, or to seek to
};

struct ContinuityCase {
    const char* name;
    std::vector<Step> steps;  // after Play, once the sound has started
    double fromSecond;        // the sound heard after the steps comes from here on in the file
};

class Continuity : public SoundTest, public testing::WithParamInterface<ContinuityCase> {};

}  // namespace

// The sound goes to the server in blocks, one of them filled ahead of the server's request
// and sent by it: after each way of starting the sound, every frame of the file is heard
// once, in order, to the file's last frame.
TEST_P(Continuity, EveryFrameOnceToTheLast)
{
    const ContinuityCase c = GetParam();
    const std::vector<float> file = decoded(fixture("cbr.mp3"));
    ASSERT_FALSE(file.empty());
    auto e = engineWith("cbr.mp3");
    Recorder rec(pulse.address());
    ASSERT_TRUE(rec.started());
    e->play();
    ASSERT_TRUE(waitUntil([&] { return e->position() > 0.2; }));
    for (const Step& step : c.steps) {
        switch (step.kind) {
        case Step::Kind::Wait: sleepMs(static_cast<int>(step.value * 1000)); break;
        case Step::Kind::Pause: e->pause(); break;
        case Step::Kind::Play: e->play(); break;
        case Step::Kind::Seek: e->seek(step.value); break;
        }
    }
    ASSERT_TRUE(e->sync());
    const size_t anchor = rec.frames() + kRate / 3;  // past what was queued before the last step
    recordUntil(rec, anchor, static_cast<double>(kWindow) / kRate);
    playOut(*e, rec);

    const std::vector<int16_t> s = rec.samples();
    const size_t at = locate(file, s, anchor, kWindow, kTolerance);
    ASSERT_NE(at, SIZE_MAX) << "the sound heard is not the file's, or not in one place";
    EXPECT_GE(at, static_cast<size_t>(c.fromSecond * kRate));
    const size_t rest = file.size() / 2 - at;
    for (int channel : {0, 1}) {
        const size_t same = inStep(file, at, s, anchor, channel, 1.0, kTolerance);
        EXPECT_EQ(same, rest) << "channel " << channel << " leaves the file at its frame " << at + same << " of "
                              << file.size() / 2;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Starts, Continuity,
    testing::Values(
        ContinuityCase{"Played", {}, 0.0},
        ContinuityCase{"AfterPauseAndPlay",
                       {{Step::Kind::Wait, 1.0}, {Step::Kind::Pause}, {Step::Kind::Wait, 0.3}, {Step::Kind::Play}},
                       1.0},
        ContinuityCase{"AfterASeekWhilePlaying", {{Step::Kind::Wait, 1.0}, {Step::Kind::Seek, 4.0}}, 4.0},
        ContinuityCase{"AfterASeekWhilePaused",
                       {{Step::Kind::Wait, 0.7}, {Step::Kind::Pause}, {Step::Kind::Seek, 3.0}, {Step::Kind::Play}},
                       3.0},
        ContinuityCase{"AfterASeekNearTheEnd", {{Step::Kind::Wait, 0.5}, {Step::Kind::Seek, 7.2}}, 7.2}),
    [](const testing::TestParamInfo<ContinuityCase>& info) { return info.param.name; });

// A gain change writes again what the server holds, over the frames it replaces: the
// left channel, left at full level, stays in step with the file across the change, and
// the right channel takes the new gain.
TEST_F(SoundTest, GainChangeRewritesInStep)
{
    const std::vector<float> file = decoded(fixture("cbr.mp3"));
    ASSERT_FALSE(file.empty());
    auto e = engineWith("cbr.mp3");
    Recorder rec(pulse.address());
    ASSERT_TRUE(rec.started());
    e->play();
    ASSERT_TRUE(waitUntil([&] { return e->position() > 0.5; }));
    const size_t anchor = rec.frames();
    recordUntil(rec, anchor, 0.5);
    e->setBalance(-2500);
    ASSERT_TRUE(e->sync());
    const size_t changed = rec.frames() + kRate / 3;
    playOut(*e, rec);

    const std::vector<int16_t> s = rec.samples();
    const size_t at = locate(file, s, anchor, kWindow, kTolerance);
    ASSERT_NE(at, SIZE_MAX);
    const size_t rest = file.size() / 2 - at;
    const size_t left = inStep(file, at, s, anchor, 0, 1.0, kTolerance);
    EXPECT_EQ(left, rest) << "the left channel leaves the file at its frame " << at + left;
    const double gain = engine::stereoGain(-2500, false).right;
    const size_t right = inStep(file, at + (changed - anchor), s, changed, 1, gain, kTolerance);
    EXPECT_EQ(right, rest - (changed - anchor))
        << "the right channel leaves the file at its frame " << at + (changed - anchor) + right;
}

namespace {

// Where a change shows in the recording: the first 5 ms window from `from` on whose RMS on
// `channel` is below (or, for sound that starts, above) `db`; SIZE_MAX if none.
size_t firstWindow(const std::vector<int16_t>& s, int channel, size_t from, bool below, double db)
{
    constexpr size_t kSpan = kRate / 200, kHop = kRate / 1000;
    for (size_t at = from; at + kSpan <= s.size() / 2; at += kHop) {
        const double level = rmsDb(s, channel, at, at + kSpan);
        if (below ? level < db : level > db)
            return at;
    }
    return SIZE_MAX;
}

struct Change {
    const char* name;
    std::function<void(engine::Engine&)> act, undo;
    int channel;  // where it shows
    bool silences;
};

}  // namespace

// Each change the user makes is heard within a few milliseconds of the call, however long
// the buffer the stream keeps on the server: pause, mute, balance and device volume silence
// the left channel's steady tone, and a seek starts the right channel's burst of the second
// it lands in. Measured on the recording, from the frames recorded by the moment of the
// call; the search starts a little before it, so that a late change cannot hide in the gap.
TEST_F(SoundTest, ChangesAreHeardAtOnce)
{
    constexpr double kSilentDb = -60, kSoundingDb = -20;
    constexpr size_t kWithin = kRate / 20;  // 50 ms: far less than the stream's buffer
    auto e = engineWith("markers.mp3");
    Recorder rec(pulse.address());
    ASSERT_TRUE(rec.started());
    e->play();
    ASSERT_TRUE(waitUntil([&] { return e->position() > 0.5; }));

    // The right channel is quiet in the second half of every second: a seek to a whole
    // second made there is heard as the burst starting.
    auto seekInTheQuiet = [&](engine::Engine& en) {
        waitUntil([&] {
            const double f = en.position() - std::floor(en.position());
            return f > 0.6 && f < 0.8;
        });
        en.seek(20.0);
    };
    const std::vector<Change> changes{
        {"pause", [](engine::Engine& en) { en.pause(); }, [](engine::Engine& en) { en.play(); }, 0, true},
        {"mute", [](engine::Engine& en) { en.setMute(true); }, [](engine::Engine& en) { en.setMute(false); }, 0, true},
        {"balance right", [](engine::Engine& en) { en.setBalance(10000); },
         [](engine::Engine& en) { en.setBalance(0); }, 0, true},
        {"device volume 0", [](engine::Engine& en) { en.setDeviceVolume(0); },
         [](engine::Engine& en) { en.setDeviceVolume(0xFFFFFFFF); }, 0, true},
        {"seek", seekInTheQuiet, [](engine::Engine&) {}, 1, false},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        recordUntil(rec, rec.frames(), 0.4);  // the sound as it was, after the last undo
        if (c.silences) {
            ASSERT_GT(rmsDb(rec.samples(), c.channel, rec.frames() - kRate / 10, rec.frames()), kSoundingDb);
        }
        c.act(*e);
        const size_t called = rec.framesAt(Recorder::Clock::now());
        recordUntil(rec, called, 0.3);
        const std::vector<int16_t> s = rec.samples();
        const size_t heard =
            firstWindow(s, c.channel, called - kWithin, c.silences, c.silences ? kSilentDb : kSoundingDb);
        ASSERT_NE(heard, SIZE_MAX) << "not heard within 300 ms of the call";
        EXPECT_GT(heard, called - kWithin) << "the sound had changed before the call";
        EXPECT_LT(heard, called + kWithin)
            << "heard " << (double(heard) - double(called)) * 1000 / kRate << " ms after the call";
        if (std::getenv("ENGINE_TEST_VERBOSE"))
            std::printf("%-16s heard %6.1f ms after the call\n", c.name,
                        (double(heard) - double(called)) * 1000 / kRate);
        c.undo(*e);
    }
}

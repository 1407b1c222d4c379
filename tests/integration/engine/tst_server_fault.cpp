// Sound-server faults: none at start, one that never answers, no client library, and the
// server killed or frozen while playing and back again. The engine plays on the silent
// clock meanwhile and says so, and takes the server back when it is there.
#include "MuteSocket.h"
#include "Signal.h"
#include "SoundTest.h"

#include <cstdlib>

using namespace enginetest;
using engine::EngineError;
using engine::PlayState;
using engine::SinkKind;

TEST(NoServer, PlaysOnTheSilentClockAtOnce)
{
    setenv("PULSE_SERVER", "unix:/nonexistent/corvanta/native", 1);
    engine::Engine e;
    e.open(fixture("cbr.mp3"));
    ASSERT_TRUE(e.sync(std::chrono::milliseconds(1000)));
    EXPECT_EQ(e.state(), PlayState::Stopped);
    EXPECT_EQ(e.sink(), SinkKind::Silent);
    EXPECT_EQ(e.error(), EngineError::NoSoundServer);
    EXPECT_NE(e.errorText().find("sound server"), std::string::npos);
    e.setDeviceVolume(0x7FFF7FFF);
    e.play();
    ASSERT_TRUE(waitUntil([&] { return e.position() > 0.2; }));
    e.pause();
    ASSERT_TRUE(e.sync());
    const double paused = e.position();
    sleepMs(100);
    EXPECT_EQ(e.position(), paused);
}

// Without libpulse (not installed, or one that lacks a function the engine calls) the
// engine plays on the silent clock as without a server, although one is running here,
// and names the library as the reason.
TEST_F(SoundTest, WithoutTheSoundLibraryPlaysOnTheSilentClock)
{
    for (const char* library : {"libcorvanta-no-such-library.so.0", "libmpg123.so.0"}) {
        SCOPED_TRACE(library);
        engine::EngineOptions options;
        options.pulseLibrary = library;
        engine::Engine e(options);
        e.open(fixture("cbr.mp3"));
        ASSERT_TRUE(e.sync(std::chrono::milliseconds(1000)));
        EXPECT_EQ(e.state(), PlayState::Stopped);
        EXPECT_EQ(e.sink(), SinkKind::Silent);
        EXPECT_EQ(e.error(), EngineError::NoSoundLibrary);
        EXPECT_EQ(e.errorText(), "the sound library (libpulse) could not be loaded");
        e.setDeviceVolume(0x7FFF7FFF);
        e.play();
        ASSERT_TRUE(waitUntil([&] { return e.position() > 0.2; }));
        // Opening again tries the sound output again, with the same result.
        e.open(fixture("cbr.mp3"));
        ASSERT_TRUE(e.sync(std::chrono::milliseconds(1000)));
        EXPECT_EQ(e.sink(), SinkKind::Silent);
        EXPECT_EQ(e.error(), EngineError::NoSoundLibrary);
        EXPECT_EQ(pulse.pactl({"list", "clients"}).find("\"Corvanta\""), std::string::npos);
    }
}

TEST_F(SoundTest, ServerKilledWhilePlayingThenBack)
{
    auto e = engineWith("markers.mp3");
    e->setDeviceVolume(0x7FFF7FFF);
    e->play();
    ASSERT_TRUE(waitUntil([&] { return e->position() > 1.0; }));

    pulse.kill();
    const double before = e->position();
    ASSERT_TRUE(waitUntil([&] { return e->sink() == SinkKind::Silent; }));
    EXPECT_EQ(e->error(), EngineError::SoundServerLost);
    EXPECT_FALSE(e->errorText().empty());
    EXPECT_EQ(e->state(), PlayState::Playing);
    // The position carries on from what was heard.
    const double onSilent = e->position();
    EXPECT_GE(onSilent, before - 0.05);
    EXPECT_LT(onSilent, before + 0.5);
    ASSERT_TRUE(waitUntil([&] { return e->position() > onSilent + 0.2; }));

    // Commands still work.
    e->pause();
    ASSERT_TRUE(e->sync());
    const double paused = e->position();
    sleepMs(100);
    EXPECT_EQ(e->position(), paused);
    e->seek(10.0);
    ASSERT_TRUE(e->sync());
    EXPECT_NEAR(e->position(), 10.0, 1e-3);

    // With the server back, the next play uses it as soon as the connection is up (Play
    // does not wait for it), and sound comes out again at the device volume that was set
    // before.
    ASSERT_TRUE(pulse.start());
    Recorder rec(pulse.address());
    ASSERT_TRUE(rec.started());
    e->play();
    ASSERT_TRUE(e->sync());
    EXPECT_TRUE(waitUntil([&] { return e->sink() == SinkKind::Pulse; }));
    EXPECT_EQ(e->error(), EngineError::None);
    ASSERT_TRUE(waitUntil([&] { return e->position() > 10.5; }));
    EXPECT_LT(e->position(), 11.5);
    const size_t from = rec.frames();
    ASSERT_TRUE(waitUntil([&] { return rec.frames() > from + Recorder::kRate / 2; }));
    const auto s = rec.samples();
    EXPECT_NEAR(toneDb(s, 0, from, from + Recorder::kRate / 4, 440, Recorder::kRate), -9.3 - 6.02, 0.5);
    EXPECT_NE(pulse.pactl({"list", "sink-inputs"}).find("52016 /  79%"), std::string::npos);
}

// A server that stops answering (here SIGSTOP) must not hold the engine: after a few
// seconds without a timing report it counts as lost, and every command is still taken at
// once meanwhile.
TEST_F(SoundTest, ServerFrozenWhilePlayingDoesNotHoldTheEngine)
{
    auto e = engineWith("markers.mp3");
    e->play();
    ASSERT_TRUE(waitUntil([&] { return e->position() > 0.5; }));
    pulse.freeze();
    e->setBalance(-10000);
    EXPECT_TRUE(e->sync(std::chrono::milliseconds(500)));
    ASSERT_TRUE(waitUntil([&] { return e->sink() == SinkKind::Silent; }, std::chrono::seconds(10)));
    EXPECT_EQ(e->error(), EngineError::SoundServerLost);
    EXPECT_EQ(e->state(), PlayState::Playing);
    const double onSilent = e->position();
    ASSERT_TRUE(waitUntil([&] { return e->position() > onSilent + 0.2; }));
    e->pause();
    EXPECT_TRUE(e->sync(std::chrono::milliseconds(500)));
    const double paused = e->position();
    e->play();  // tries the server again, which still does not answer
    EXPECT_TRUE(e->sync(std::chrono::seconds(2)));
    EXPECT_EQ(e->sink(), SinkKind::Silent);
    ASSERT_TRUE(waitUntil([&] { return e->position() > paused + 0.1; }));
    pulse.thaw();
}

// A server that takes the connection and never answers: a command queued while the open
// waits for the connection is carried out right after the open, not after the engine's
// idle sleep; the engine plays silently, says so once the connection is given up, and
// takes every command at once meanwhile.
TEST(HangingServer, CommandsDuringTheConnectionAreAppliedAtOnce)
{
    MuteSocket server;
    ASSERT_TRUE(server.listening());
    setenv("PULSE_SERVER", server.address().c_str(), 1);
    engine::Engine e;
    e.open(fixture("cbr.mp3"));
    sleepMs(50);  // the open is waiting for the connection now
    e.play();
    ASSERT_TRUE(waitUntil([&] { return e.state() != PlayState::NoFile; }));
    // The open is published; the play queued during it follows in the same breath (the
    // engine's idle sleep is half a second).
    EXPECT_TRUE(e.sync(std::chrono::milliseconds(200)));
    EXPECT_EQ(e.state(), PlayState::Playing);
    EXPECT_GE(server.accepted(), 1);
    ASSERT_TRUE(waitUntil([&] { return e.position() > 0.2; }));
    EXPECT_EQ(e.sink(), SinkKind::Silent);
    ASSERT_TRUE(waitUntil([&] { return e.error() == EngineError::NoSoundServer; }, std::chrono::seconds(10)));
    e.pause();
    EXPECT_TRUE(e.sync(std::chrono::milliseconds(200)));
    EXPECT_EQ(e.state(), PlayState::Paused);
}

// The server goes away while playing (killed, or frozen until the engine gives it up) and
// comes back (started again, or continued). The engine takes it back on its own within a
// few seconds, or at once on Play, and the sound goes on from where it was heard.
struct ServerFault {
    const char* name;
    bool freeze;     // SIGSTOP and SIGCONT, else SIGKILL and a new server
    bool pressPlay;  // the user presses Play once the server is back
};

class ServerComesBack : public SoundTest, public testing::WithParamInterface<ServerFault> {};

TEST_P(ServerComesBack, SoundGoesOnFromThePosition)
{
    const ServerFault fault = GetParam();
    auto e = engineWith("markers.mp3");
    e->play();
    ASSERT_TRUE(waitUntil([&] { return e->position() > 1.0; }));
    if (fault.freeze)
        pulse.freeze();
    else
        pulse.kill();
    ASSERT_TRUE(waitUntil([&] { return e->sink() == SinkKind::Silent; }, std::chrono::seconds(10)));
    EXPECT_EQ(e->error(), EngineError::SoundServerLost);
    EXPECT_EQ(e->state(), PlayState::Playing);

    if (fault.freeze)
        pulse.thaw();
    else
        ASSERT_TRUE(pulse.start());
    Recorder rec(pulse.address());
    ASSERT_TRUE(rec.started());
    const double before = e->position();
    if (fault.pressPlay)
        e->play();
    ASSERT_TRUE(waitUntil([&] { return e->sink() == SinkKind::Pulse; }, std::chrono::seconds(6))) << e->errorText();
    EXPECT_EQ(e->error(), EngineError::None);
    EXPECT_EQ(e->state(), PlayState::Playing);
    const double after = e->position();
    EXPECT_GE(after, before - 0.1);
    EXPECT_LT(after, before + 7.0);

    // Sound is heard again: the left channel's 440 Hz tone of the file.
    const size_t from = rec.frames();
    ASSERT_TRUE(waitUntil([&] { return rec.frames() > from + Recorder::kRate / 2; }));
    const auto s = rec.samples();
    EXPECT_GT(toneDb(s, 0, from + Recorder::kRate / 10, from + Recorder::kRate / 2, 440, Recorder::kRate), -12.0);
}

INSTANTIATE_TEST_SUITE_P(Faults, ServerComesBack,
                         testing::Values(ServerFault{"KilledAndStartedAgain", false, false},
                                         ServerFault{"KilledThenPlay", false, true},
                                         ServerFault{"StoppedAndContinued", true, false},
                                         ServerFault{"StoppedThenPlay", true, true}),
                         [](const testing::TestParamInfo<ServerFault>& info) { return info.param.name; });

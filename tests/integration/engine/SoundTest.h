#pragma once

#include "Fixtures.h"
#include "PrivatePulse.h"
#include "Recorder.h"

#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace enginetest {

// A test with its own sound server; the engine finds it through PULSE_SERVER.
class SoundTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pulse.start()) << "pulseaudio did not start";
        setenv("PULSE_SERVER", pulse.address().c_str(), 1);
    }

    // Loads a file into a new engine and checks that it plays to the server. The engine
    // connects on its own thread, and an open waits only a bounded time for that before
    // it takes the silent clock; on a loaded machine (ThreadSanitizer, a parallel suite)
    // the connection can take longer. An open once it is up goes to the server.
    std::unique_ptr<engine::Engine> engineWith(const std::string& file)
    {
        auto e = std::make_unique<engine::Engine>();
        EXPECT_TRUE(waitUntil([&] {
            e->open(fixture(file));
            return e->sync() && e->sink() == engine::SinkKind::Pulse;
        }));
        EXPECT_EQ(e->state(), engine::PlayState::Stopped) << e->errorText();
        EXPECT_EQ(e->sink(), engine::SinkKind::Pulse) << e->errorText();
        return e;
    }

    PrivatePulse pulse;
};

}  // namespace enginetest

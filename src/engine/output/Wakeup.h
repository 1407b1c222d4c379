#pragma once

#include <chrono>

namespace engine {

// How the sound output reaches the engine's thread: its callbacks, on libpulse's thread,
// wake it, and a wait inside one of its rounds (for a connection being made) ends as soon
// as the thread has a command to carry out.
class Wakeup {
public:
    // Any thread: the engine's thread makes a round soon.
    virtual void wake() = 0;
    // The engine's thread: sleeps until a wake, a command or timeout; true if a command
    // is waiting.
    virtual bool waitForWake(std::chrono::nanoseconds timeout) = 0;

protected:
    ~Wakeup() = default;
};

}  // namespace engine

#pragma once

#include "engine/Command.h"
#include "engine/output/Wakeup.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

namespace engine {

// The one way into the engine's thread: the queued commands, the wake flag of the sound
// server's callbacks, the quit request and the serial of the last command carried out,
// all under one mutex and one condition variable.
//
// The thread sleeps in waitFor() between rounds. Any wait the thread makes inside a round
// (such as for a connection being made) goes through waitForWake(), which ends as soon as
// a command is queued and never takes a command's wake for its own, so a command is seen
// by the next round at once.
class Mailbox final : public Wakeup {
public:
    // The player's side: queues a command and returns its serial.
    uint64_t post(Command c);
    void quit();

    // The sound server's callbacks.
    void wake() override;

    // The engine's side: sleeps until a command, a wake or quit, or timeout.
    void waitFor(std::chrono::nanoseconds timeout);
    // Sleeps until a wake, a queued command or timeout; true if commands are waiting.
    bool waitForWake(std::chrono::nanoseconds timeout) override;

    struct Batch {
        std::deque<Command> commands;
        uint64_t serial = 0;  // of the last of them
        bool quit = false;
    };
    Batch take();
    void applied(uint64_t serial);

    uint64_t queued() const;
    // Waits until the command of that serial was carried out; false on timeout.
    bool waitApplied(uint64_t serial, std::chrono::milliseconds timeout) const;

private:
    bool due() const { return woken_ || quit_ || !queue_.empty(); }

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::deque<Command> queue_;
    uint64_t queuedSerial_ = 0;
    uint64_t appliedSerial_ = 0;
    bool woken_ = false;
    bool quit_ = false;
};

}  // namespace engine

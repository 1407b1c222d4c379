#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace engine {

// The heard position as the engine's thread last worked it out: a value at a moment, and
// whether it advances with the clock from there, up to a limit (the end of what was
// written). Readers extrapolate without a lock or a system call; the writer is one thread.
class PositionReport {
public:
    using Clock = std::chrono::steady_clock;

    void publish(double seconds, bool running, double limitSeconds, Clock::time_point at = Clock::now())
    {
        seq_.fetch_add(1);
        seconds_.store(seconds);
        limit_.store(limitSeconds);
        at_.store(at.time_since_epoch().count());
        running_.store(running);
        seq_.fetch_add(1);
    }

    double read(Clock::time_point now = Clock::now()) const
    {
        for (;;) {
            const uint32_t before = seq_.load();
            const double seconds = seconds_.load();
            const double limit = limit_.load();
            const auto at = Clock::time_point(Clock::duration(at_.load()));
            const bool running = running_.load();
            if ((before & 1) != 0 || seq_.load() != before)
                continue;
            if (!running)
                return seconds;
            const double advanced = seconds + std::chrono::duration<double>(now - at).count();
            return advanced < limit ? advanced : (seconds > limit ? seconds : limit);
        }
    }

private:
    static_assert(std::atomic<double>::is_always_lock_free);
    std::atomic<uint32_t> seq_{0};
    std::atomic<double> seconds_{0.0};
    std::atomic<double> limit_{0.0};
    std::atomic<Clock::rep> at_{0};
    std::atomic<bool> running_{false};
};

}  // namespace engine

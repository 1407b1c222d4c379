#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace engine {

// Wakes the engine's thread early: commands and the sound server's callbacks call wake(),
// the thread sleeps in waitFor() between rounds of work.
class Waker {
public:
    void wake()
    {
        {
            std::lock_guard lock(mutex_);
            woken_ = true;
        }
        cv_.notify_one();
    }

    // Returns when woken, at once if woken since the last wait, or after timeout.
    void waitFor(std::chrono::nanoseconds timeout)
    {
        std::unique_lock lock(mutex_);
        cv_.wait_for(lock, timeout, [this] { return woken_; });
        woken_ = false;
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool woken_ = false;
};

}  // namespace engine

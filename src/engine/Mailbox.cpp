/*
 * Hands numbered commands from one thread to another and reports back how far they were carried
 * out. post() queues, take() empties the queue in one swap, and applied() releases those asleep in
 * waitApplied(). Waiters with different conditions share one condition variable, so notify_all()
 * is used: a single notification could reach the wrong one.
 */
#include "engine/Mailbox.h"

namespace engine {

uint64_t Mailbox::post(Command c)
{
    uint64_t serial = 0;
    {
        std::lock_guard lock(mutex_);
        // A seek that replaces a queued one still gets a new serial; waiters for the replaced
        // serial are released too, as waitApplied() accepts any later one.
        serial = ++queuedSerial_;
        c.serial = serial;
        // A burst of seeks (one per mouse move) ends at the last one, not in a queue.
        if (c.kind == Command::Kind::Seek && !queue_.empty() && queue_.back().kind == Command::Kind::Seek)
            queue_.back() = std::move(c);
        else
            queue_.push_back(std::move(c));
    }
    changed_.notify_all();
    return serial;
}

void Mailbox::quit()
{
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    changed_.notify_all();
}

void Mailbox::wake()
{
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    changed_.notify_all();
}

void Mailbox::waitFor(std::chrono::nanoseconds timeout)
{
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, timeout, [this] { return due(); });
    // Only the wake is used up here: queued commands keep ending waits at once until take()
    // removes them, and quit does so for good.
    woken_ = false;
}

bool Mailbox::waitForWake(std::chrono::nanoseconds timeout)
{
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, timeout, [this] { return due(); });
    woken_ = false;
    return !queue_.empty() || quit_;
}

Mailbox::Batch Mailbox::take()
{
    Batch batch;
    std::lock_guard lock(mutex_);
    batch.commands.swap(queue_);
    batch.serial = queuedSerial_;
    batch.quit = quit_;
    return batch;
}

void Mailbox::applied(uint64_t serial)
{
    {
        std::lock_guard lock(mutex_);
        appliedSerial_ = serial;
    }
    changed_.notify_all();
}

uint64_t Mailbox::queued() const
{
    std::lock_guard lock(mutex_);
    return queuedSerial_;
}

bool Mailbox::waitApplied(uint64_t serial, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return appliedSerial_ >= serial; });
}

}  // namespace engine

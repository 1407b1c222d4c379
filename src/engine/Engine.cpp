#include "engine/Engine.h"

#include "engine/Command.h"
#include "engine/Playback.h"
#include "engine/Report.h"
#include "engine/Waker.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace engine {

struct Engine::Impl {
    explicit Impl(EngineOptions o) : options(std::move(o)), thread([this] { loop(); }) {}

    ~Impl()
    {
        {
            std::lock_guard lock(queueMutex);
            quit = true;
        }
        waker.wake();
        thread.join();
    }

    // The player's side: queues the command and wakes the engine's thread. A command that
    // moves the position publishes where it goes at once.
    void push(Command c, std::optional<double> position = std::nullopt)
    {
        {
            std::lock_guard lock(queueMutex);
            ++queuedSerial;
            // A burst of seeks (one per mouse move) ends at the last one, not in a queue.
            if (c.kind == Command::Kind::Seek && !queue.empty() && queue.back().kind == Command::Kind::Seek)
                queue.back() = std::move(c);
            else
                queue.push_back(std::move(c));
            if (position) {
                overridePosition.store(*position);
                overrideSerial.store(queuedSerial);
            }
        }
        waker.wake();
    }

    // The engine's side.
    void loop()
    {
        Playback playback(options, waker, report);
        std::chrono::nanoseconds sleep{0};
        for (;;) {
            waker.waitFor(sleep);
            std::deque<Command> batch;
            uint64_t serial = 0;
            {
                std::lock_guard lock(queueMutex);
                if (quit)
                    break;
                batch.swap(queue);
                serial = queuedSerial;
            }
            for (const Command& c : batch)
                playback.apply(c);
            sleep = playback.run();
            positionSerial.store(serial);
            {
                std::lock_guard lock(syncMutex);
                appliedSerial = serial;
            }
            synced.notify_all();
        }
        // Playback's destructor stops the sound and closes the connection.
    }

    const EngineOptions options;
    Waker waker;
    Report report;

    std::mutex queueMutex;
    std::deque<Command> queue;
    uint64_t queuedSerial = 0;
    bool quit = false;

    // The position a queued command moves to, until the engine has carried it out.
    std::atomic<double> overridePosition{0.0};
    std::atomic<uint64_t> overrideSerial{0};
    std::atomic<uint64_t> positionSerial{0};

    mutable std::mutex syncMutex;
    mutable std::condition_variable synced;
    uint64_t appliedSerial = 0;

    std::thread thread;  // last: starts when everything above is there
};

Engine::Engine() : Engine(EngineOptions{}) {}

Engine::Engine(EngineOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

Engine::~Engine() = default;

void Engine::open(std::string path)
{
    impl_->push(Command(Command::Kind::Open, 0, 0, std::move(path)), 0.0);
}

// clang-format off
void Engine::play() { impl_->push(Command(Command::Kind::Play, 0)); }
void Engine::pause() { impl_->push(Command(Command::Kind::Pause, 0)); }
void Engine::stop() { impl_->push(Command(Command::Kind::Stop, 0), 0.0); }
// clang-format on

void Engine::seek(double seconds)
{
    Command c(Command::Kind::Seek, 0, seconds);
    if (state() == PlayState::NoFile)
        impl_->push(std::move(c));
    else
        impl_->push(std::move(c), seconds > 0 ? std::min(seconds, duration()) : 0.0);
}

// clang-format off
void Engine::setBalance(int32_t balance) { impl_->push(Command(Command::Kind::Balance, balance)); }
void Engine::setMute(bool mute) { impl_->push(Command(Command::Kind::Mute, mute)); }
void Engine::setDeviceVolume(uint32_t level) { impl_->push(Command(Command::Kind::Volume, level)); }
void Engine::setRewindAtEnd(bool on) { impl_->push(Command(Command::Kind::RewindAtEnd, on)); }
void Engine::setStopAtEnd(bool on) { impl_->push(Command(Command::Kind::StopAtEnd, on)); }

double Engine::duration() const { return impl_->report.duration.load(); }
// clang-format on

double Engine::position() const
{
    if (impl_->overrideSerial.load() > impl_->positionSerial.load())
        return impl_->overridePosition.load();
    return impl_->report.position.read();
}

// clang-format off
PlayState Engine::state() const { return impl_->report.state.load(); }
SinkKind Engine::sink() const { return impl_->report.sink.load(); }
// clang-format on
EngineError Engine::error() const
{
    return impl_->report.error.load();
}
std::string Engine::errorText() const
{
    return describe(error());
}

bool Engine::sync(std::chrono::milliseconds timeout) const
{
    uint64_t target = 0;
    {
        std::lock_guard lock(impl_->queueMutex);
        target = impl_->queuedSerial;
    }
    std::unique_lock lock(impl_->syncMutex);
    return impl_->synced.wait_for(lock, timeout, [&] { return impl_->appliedSerial >= target; });
}

}  // namespace engine

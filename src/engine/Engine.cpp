#include "engine/Engine.h"

#include "engine/Command.h"
#include "engine/Mailbox.h"
#include "engine/OutputChoice.h"
#include "engine/Report.h"
#include "engine/Worker.h"

#include <algorithm>
#include <mutex>
#include <thread>

namespace engine {

struct Engine::Impl {
    explicit Impl(EngineOptions o) : options(std::move(o)), thread([this] { loop(); }) {}

    ~Impl()
    {
        mailbox.quit();
        thread.join();
    }

    // The player's side: queues the command, which wakes the engine's thread. A command
    // that moves the position publishes where it goes at once.
    uint64_t push(Command c, std::optional<double> position = std::nullopt)
    {
        std::lock_guard lock(pushMutex);
        const uint64_t serial = mailbox.post(std::move(c));
        queuedSerial.store(serial);
        if (position) {
            overridePosition.store(*position);
            overrideSerial.store(serial);
        }
        return serial;
    }

    // The engine's side.
    void loop()
    {
        Worker worker(std::make_unique<OutputChoice>(options, mailbox), mailbox, report);
        std::chrono::nanoseconds sleep{0};
        for (;;) {
            mailbox.waitFor(sleep);
            Mailbox::Batch batch = mailbox.take();
            if (batch.quit)
                break;
            for (const Command& c : batch.commands)
                worker.apply(c);
            sleep = worker.run();
            positionSerial.store(batch.serial);
            mailbox.applied(batch.serial);
            tellNews();
        }
        // The worker's destructor stops the sound and closes the connection.
    }

    // What a reader is told of when it changes.
    struct News {
        PlayState state;
        double duration;
        EngineError error;
        uint64_t opened;
        uint32_t ends;
        uint64_t outsideLevel;
        bool operator==(const News&) const = default;
    };

    void tellNews()
    {
        const News now{report.state.load(),        report.duration.load(), report.error.load(),
                       report.openedSerial.load(), report.ends.load(),     report.outsideLevel.load()};
        if (now == lastNews)
            return;
        lastNews = now;
        if (options.news)
            options.news();
    }

    const EngineOptions options;
    News lastNews{PlayState::NoFile, 0.0, EngineError::None, 0, 0, 0};
    Mailbox mailbox;
    Report report;

    // Keeps a command's serial and the position it moves to in step between two callers.
    std::mutex pushMutex;
    // The position a queued command moves to, until the engine has carried it out.
    std::atomic<double> overridePosition{0.0};
    std::atomic<uint64_t> overrideSerial{0};
    std::atomic<uint64_t> positionSerial{0};  // of the last command carried out and published
    std::atomic<uint64_t> openSerial{0};      // of the last open queued
    std::atomic<uint64_t> queuedSerial{0};    // of the last command queued
    std::string lastOpened;                   // its path; the player's side only

    std::thread thread;  // last: starts when everything above is there
};

Engine::Engine() : Engine(EngineOptions{}) {}

Engine::Engine(EngineOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

Engine::~Engine() = default;

void Engine::open(std::string path)
{
    impl_->lastOpened = path;
    const uint64_t serial = impl_->push(Command(Command::Kind::Open, 0, 0, std::move(path)), 0.0);
    impl_->openSerial.store(serial);
}

// A file refused because it did not answer may answer now: it is opened again, and plays
// once it is there.
void Engine::play()
{
    if (!opening() && state() == PlayState::NoFile && error() == EngineError::FileStalled)
        open(impl_->lastOpened);
    impl_->push(Command(Command::Kind::Play, 0));
}

// clang-format off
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

OutsideLevel Engine::outsideLevel() const
{
    const uint64_t word = impl_->report.outsideLevel.load();
    return {static_cast<uint32_t>(word >> 32), static_cast<uint32_t>(word)};
}

// clang-format off
uint32_t Engine::ends() const { return impl_->report.ends.load(); }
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

bool Engine::opening() const
{
    return impl_->report.openedSerial.load() < impl_->openSerial.load();
}

std::shared_ptr<const TrackTags> Engine::tags() const
{
    return impl_->report.tags.load();
}

uint64_t Engine::lastQueued() const
{
    return impl_->queuedSerial.load();
}

bool Engine::shows(uint64_t serial) const
{
    return impl_->positionSerial.load() >= serial && !opening();
}

bool Engine::sync(std::chrono::milliseconds timeout) const
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    if (!impl_->mailbox.waitApplied(impl_->mailbox.queued(), timeout))
        return false;
    // An open is carried out once the file's length is known, which may take rounds more.
    while (opening()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace engine

#include "engine/OutputChoice.h"

#include "engine/output/PulseClient.h"
#include "engine/output/PulseSink.h"
#include "engine/output/SilentSink.h"
#include "engine/output/Wakeup.h"

namespace engine {

namespace {

// How long a connection being made (by the first open, which also loads libpulse) may
// hold up an open (unless a command is queued); a refused one fails at once.
constexpr auto kConnectWait = std::chrono::milliseconds(300);
// How often a new connection is tried while the silent clock stands in.
constexpr auto kServerRetry = std::chrono::seconds(1);

}  // namespace

// The first open connects (and loads libpulse), not the engine's start: the connection is
// not on the way of the window's first paint.
OutputChoice::OutputChoice(const EngineOptions& options, Wakeup& wakeup) : output_(options.output), wakeup_(wakeup)
{
    if (output_ == EngineOptions::Output::Auto) {
        pulse_ = std::make_unique<PulseClient>(options.appName, options.pulseLibrary, wakeup_);
        pulse_->setIdentity(options.iconName, options.applicationId);
    }
}

OutputChoice::~OutputChoice() = default;

SinkSource::Made OutputChoice::make(long rate, uint32_t volume)
{
    if (output_ != EngineOptions::Output::Auto)
        return {std::make_unique<SilentSink>(rate, output_ == EngineOptions::Output::Silent)};
    if (pulse_->ready(kConnectWait)) {
        auto sink = std::make_unique<PulseSink>(*pulse_, rate, volume, wakeup_);
        if (!sink->failed())
            return {std::move(sink)};
    }
    return {std::make_unique<SilentSink>(rate, true), missing()};
}

// A connection that is up is taken at once; else a new one is tried when one is due (or
// asked for now), without waiting for it: the round after it comes up takes it.
std::unique_ptr<Sink> OutputChoice::regained(long rate, uint32_t volume, bool now)
{
    if (!pulse_)
        return nullptr;
    if (!pulse_->connected()) {
        const auto at = Clock::now();
        if (!now && at < nextLook_)
            return nullptr;
        nextLook_ = at + kServerRetry;
        if (!pulse_->ready(std::chrono::milliseconds(0)))
            return nullptr;
    }
    auto sink = std::make_unique<PulseSink>(*pulse_, rate, volume, wakeup_);
    return sink->failed() ? nullptr : std::move(sink);
}

EngineError OutputChoice::missing() const
{
    if (!pulse_ || pulse_->connecting())
        return EngineError::None;
    return pulse_->loaded() ? EngineError::NoSoundServer : EngineError::NoSoundLibrary;
}

std::unique_ptr<Sink> OutputChoice::replaceLost(long rate, uint32_t volume)
{
    if (pulse_)
        pulse_->disconnect();
    nextLook_ = Clock::now() + kServerRetry;
    auto sink = std::make_unique<SilentSink>(rate, true);
    sink->setVolume(volume);
    return sink;
}

void OutputChoice::setMediaName(const std::string& name)
{
    if (pulse_)
        pulse_->setMediaName(name);
}

}  // namespace engine

#pragma once

#include "engine/EngineOptions.h"
#include "engine/SinkSource.h"

#include <memory>

namespace engine {

class PulseClient;
class Wakeup;

// The engine's own sinks: the sound server's stream where EngineOptions ask for it and a
// server answers, else the silent clock, with the server looked for now and then while
// the clock stands in.
class OutputChoice final : public SinkSource {
public:
    OutputChoice(const EngineOptions& options, Wakeup& wakeup);
    ~OutputChoice() override;
    OutputChoice(const OutputChoice&) = delete;
    OutputChoice& operator=(const OutputChoice&) = delete;

    Made make(long rate, uint32_t volume) override;
    bool serverWanted() const override { return pulse_ != nullptr; }
    std::unique_ptr<Sink> regained(long rate, uint32_t volume, bool now) override;
    EngineError missing() const override;
    Clock::time_point nextLook() const override { return nextLook_; }
    std::unique_ptr<Sink> replaceLost(long rate, uint32_t volume) override;
    void setMediaName(const std::string& name) override;

private:
    const EngineOptions::Output output_;
    Wakeup& wakeup_;
    std::unique_ptr<PulseClient> pulse_;  // only where the server is asked for
    Clock::time_point nextLook_;
};

}  // namespace engine

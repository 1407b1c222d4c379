#pragma once

#include "engine/error/EngineError.h"
#include "engine/output/Sink.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Where the worker gets its sinks: the sound server's stream, or the silent clock that
// stands in for it. Called from the engine's thread only.
class SinkSource {
public:
    using Clock = std::chrono::steady_clock;
    virtual ~SinkSource() = default;

    struct Made {
        std::unique_ptr<Sink> sink;
        // Why the silent clock plays; None while a connection is still being made (a later
        // round takes the server as soon as it is up).
        EngineError error = EngineError::None;
    };
    // A sink for frames at `rate`, at the device volume `volume`.
    virtual Made make(long rate, uint32_t volume) = 0;

    // Whether the silent clock only stands in for a server, which is then looked for.
    virtual bool serverWanted() const = 0;
    // The server's stream, once the server answers again; null until then. Looks at once
    // when `now`, else only when a look is due (see nextLook()).
    virtual std::unique_ptr<Sink> regained(long rate, uint32_t volume, bool now) = 0;
    // What is said while the silent clock stands in: None while a connection is being made.
    virtual EngineError missing() const = 0;
    // When the next look for the server is due, while the silent clock stands in.
    virtual Clock::time_point nextLook() const = 0;

    // The sink failed (its server went away or hung): the silent clock instead, and the
    // server is looked for again after a while.
    virtual std::unique_ptr<Sink> replaceLost(long rate, uint32_t volume) = 0;

    // The name new streams are made with (the track's title).
    virtual void setMediaName(const std::string& name) = 0;
};

}  // namespace engine

#pragma once

#include <functional>
#include <string>

namespace engine {

struct EngineOptions {
    // Auto: the sound server, the silent clock when none is reachable.
    // Silent: the silent clock only, no connection is tried.
    // Unpaced: a silent clock that consumes everything at once (benchmarks).
    enum class Output { Auto, Silent, Unpaced };
    Output output = Output::Auto;
    std::string appName = "Corvanta";                     // the name the desktop mixer shows
    std::string iconName = "corvanta";                    // the mixer's icon for the stream, by theme name
    std::string applicationId = "org.corvanta.Corvanta";  // application.id
    // The sound server's client library, as dlopen looks the name up; the engine's thread
    // loads it at the first open. Without it, the silent clock.
    std::string pulseLibrary = "libpulse.so.0";
    // Called on the engine's thread after a round in which the state, the duration, the
    // error, the open carried out, the count of ends or a level set from elsewhere changed,
    // so that a reader need not look for them.
    std::function<void()> news;
};

}  // namespace engine

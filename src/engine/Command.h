#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace engine {

// A command from the player's thread to the engine's.
struct Command {
    enum class Kind { Open, Play, Pause, Stop, Seek, Balance, Mute, Volume, RewindAtEnd, StopAtEnd };
    explicit Command(Kind k, int64_t v = 0, double s = 0, std::string p = {})
        : kind(k), value(v), seconds(s), path(std::move(p))
    {
    }

    Kind kind;
    int64_t value = 0;    // Balance (hundredths of a dB), Mute and the settings (0/1), Volume (level)
    double seconds = 0;   // Seek
    std::string path;     // Open
    uint64_t serial = 0;  // given when queued, counting from 1
};

}  // namespace engine

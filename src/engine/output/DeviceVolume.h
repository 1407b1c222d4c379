#pragma once

#include <cstdint>

namespace engine {

// The device volume: two 16-bit levels in one word, low 16 bits left, high 16 bits
// right, 0xFFFF full scale on a channel.
inline constexpr uint32_t kFullLevel = 0xFFFF;

inline constexpr uint32_t leftLevel(uint32_t level)
{
    return level & 0xFFFF;
}
inline constexpr uint32_t rightLevel(uint32_t level)
{
    return level >> 16;
}

// A 16-bit level as the share of full scale it stands for, a linear amplitude: 0x7FFF is
// half, 6 dB down. The sound server is given this share (pa_sw_volume_from_linear), so the
// desktop mixer shows the matching point of its own cubic scale (79 % for half).
inline constexpr double linearShare(uint32_t level16)
{
    return static_cast<double>(level16) / kFullLevel;
}

// The device volume as last given to the engine's stream from elsewhere (the desktop's
// mixer), with the count of such changes so far: a reader follows the level when the count
// moves. Both 0 until the first.
struct OutsideLevel {
    uint32_t changes = 0;
    uint32_t level = 0;

    bool operator==(const OutsideLevel&) const = default;
};

}  // namespace engine

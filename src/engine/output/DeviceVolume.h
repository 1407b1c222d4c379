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

}  // namespace engine

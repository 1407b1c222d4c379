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

// A 16-bit level as a sound-server volume (PA_VOLUME_NORM = 0x10000 is 100 %), so that
// the desktop mixer shows the level as its share of full scale: 0x7FFF shows as 50 %.
inline constexpr uint32_t kVolumeNorm = 0x10000;
inline constexpr uint32_t serverVolume(uint32_t level16)
{
    return static_cast<uint32_t>(static_cast<uint64_t>(level16) * kVolumeNorm / kFullLevel);
}

}  // namespace engine

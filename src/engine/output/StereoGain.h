#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Linear gains of the two channels, applied to the samples as they go to the sink.
struct StereoGain {
    float left = 1.0f;
    float right = 1.0f;
    bool operator==(const StereoGain&) const = default;
};

inline constexpr int32_t kBalanceLimit = 10000;  // hundredths of a dB: -100 dB

// Balance takes |balance| hundredths of a dB off the other channel and leaves the near
// one at full level: -10000 leaves the right channel at -100 dB, +10000 the left. Mute
// silences both and is kept apart, so unmuting restores the balance.
StereoGain stereoGain(int32_t balance, bool mute);

// Multiplies interleaved left/right float samples in place.
void applyGain(float* samples, size_t frames, StereoGain gain);

// Copies interleaved left/right float samples with the gains applied, in one pass.
void copyWithGain(const float* from, float* to, size_t frames, StereoGain gain);

}  // namespace engine

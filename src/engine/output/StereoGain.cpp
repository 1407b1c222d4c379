/*
 * Turns balance and mute into a pair of linear gains, and multiplies interleaved stereo samples by
 * them, in place or while copying.
 */
#include "engine/output/StereoGain.h"

#include <algorithm>
#include <cmath>

namespace engine {

StereoGain stereoGain(int32_t balance, bool mute)
{
    if (mute)
        return {0.0f, 0.0f};
    // Clamped before std::abs, which would overflow on INT32_MIN.
    const int32_t b = std::clamp(balance, -kBalanceLimit, kBalanceLimit);
    // Decibels to amplitude: a balance of -600 is 6 dB, so the right gain is 10^-0.3, about 0.5.
    const float other = static_cast<float>(std::pow(10.0, -std::abs(b) / 100.0 / 20.0));
    if (b < 0)
        return {1.0f, other};
    if (b > 0)
        return {other, 1.0f};
    return {};
}

void applyGain(float* samples, size_t frames, StereoGain gain)
{
    if (gain == StereoGain{})
        return;
    for (size_t i = 0; i < frames; ++i) {
        samples[2 * i] *= gain.left;
        samples[2 * i + 1] *= gain.right;
    }
}

void copyWithGain(const float* from, float* to, size_t frames, StereoGain gain)
{
    // At unity gain a plain copy gives the same samples; a frame is two floats, hence 2 * frames.
    if (gain == StereoGain{}) {
        std::copy_n(from, 2 * frames, to);
        return;
    }
    for (size_t i = 0; i < frames; ++i) {
        to[2 * i] = from[2 * i] * gain.left;
        to[2 * i + 1] = from[2 * i + 1] * gain.right;
    }
}

}  // namespace engine

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace enginetest {

// Measures on interleaved s16 stereo recordings. Levels are in dB of full scale (32768);
// a window of pure zeros gives kSilence.
inline constexpr double kSilence = -200.0;

// RMS level of one channel (0 left, 1 right) over frames [from, to).
double rmsDb(const std::vector<int16_t>& s, int channel, size_t from, size_t to);

// Level of the sine at hz in one channel over frames [from, to), as the RMS of that
// component alone (Goertzel).
double toneDb(const std::vector<int16_t>& s, int channel, size_t from, size_t to, double hz, int rate);

// Frames at which the channel's sine bursts begin: the first frame above `threshold`
// (of full scale) after at least `quietFrames` frames below a tenth of it.
std::vector<size_t> onsets(const std::vector<int16_t>& s, int channel, double threshold, size_t quietFrames);

}  // namespace enginetest

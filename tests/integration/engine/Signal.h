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

// Where frames [from, from + window) of the recording lie in a reference of float frames
// (interleaved stereo, full scale 1.0), on the left channel within `tolerance` steps of
// the recording; SIZE_MAX when nowhere, or in more than one place.
size_t locate(const std::vector<float>& reference, const std::vector<int16_t>& recording, size_t from, size_t window,
              int tolerance);

// How many frames of one channel of the recording, from frame `from` on, follow the
// reference from frame `at` on, times `gain`, within `tolerance` steps: up to the first
// that does not, or the end of either.
size_t inStep(const std::vector<float>& reference, size_t at, const std::vector<int16_t>& recording, size_t from,
              int channel, double gain, int tolerance);

}  // namespace enginetest

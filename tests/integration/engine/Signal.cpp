/*
 * Measures levels, finds tone bursts and matches recordings against a reference. Frame f has its
 * samples at 2 * f and 2 * f + 1, and the loops over a recording end where that pair would pass
 * its end, so a range that is too long is cut short. locate() tries each start in the reference
 * with inStep().
 */
#include "Signal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace enginetest {

double rmsDb(const std::vector<int16_t>& s, int channel, size_t from, size_t to)
{
    double sum = 0;
    size_t n = 0;
    for (size_t f = from; f < to && 2 * f + 1 < s.size(); ++f, ++n) {
        const double x = s[2 * f + channel] / 32768.0;
        sum += x * x;
    }
    if (n == 0 || sum == 0)
        return kSilence;
    // The mean square needs a factor of 10, not 20, to give the RMS level: a full-scale sine has
    // 0.5, about -3 dB.
    return 10 * std::log10(sum / n);
}

double toneDb(const std::vector<int16_t>& s, int channel, size_t from, size_t to, double hz, int rate)
{
    const double w = 2 * M_PI * hz / rate;
    const double coeff = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    size_t n = 0;
    for (size_t f = from; f < to && 2 * f + 1 < s.size(); ++f, ++n) {
        const double s0 = s[2 * f + channel] / 32768.0 + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    if (n == 0)
        return kSilence;
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;  // |X|^2
    // A sine of amplitude A over n frames gives |X| of about A * n / 2, hence 2 / n. Amplitude 0.5
    // is an RMS of 0.354, about -9 dB.
    const double amplitude = 2 * std::sqrt(std::max(power, 0.0)) / n;
    if (amplitude <= 0)
        return kSilence;
    return 20 * std::log10(amplitude / std::sqrt(2.0));
}

std::vector<size_t> onsets(const std::vector<int16_t>& s, int channel, double threshold, size_t quietFrames)
{
    std::vector<size_t> found;
    const double high = threshold * 32768;
    const double low = high / 10;
    size_t quiet = 0;
    for (size_t f = 0; 2 * f + 1 < s.size(); ++f) {
        const double x = std::abs(static_cast<double>(s[2 * f + channel]));
        if (x >= high && quiet >= quietFrames)
            found.push_back(f);
        // Samples between low and high leave the count as it is, so the gentle rise of a burst
        // does not wipe out the quiet before it. At threshold 0.1 the count grows below 327.68 and
        // restarts from 3276.8 up.
        quiet = x < low ? quiet + 1 : (x >= high ? 0 : quiet);
    }
    return found;
}

size_t inStep(const std::vector<float>& reference, size_t at, const std::vector<int16_t>& recording, size_t from,
              int channel, double gain, int tolerance)
{
    size_t n = 0;
    while (2 * (at + n) + 1 < reference.size() && 2 * (from + n) + 1 < recording.size()) {
        const double want = reference[2 * (at + n) + channel] * gain * 32768.0;
        if (std::abs(recording[2 * (from + n) + channel] - want) > tolerance)
            break;
        ++n;
    }
    return n;
}

size_t locate(const std::vector<float>& reference, const std::vector<int16_t>& recording, size_t from, size_t window,
              int tolerance)
{
    size_t found = SIZE_MAX;
    for (size_t at = 0; 2 * (at + window) <= reference.size(); ++at) {
        if (inStep(reference, at, recording, from, 0, 1.0, tolerance) < window)
            continue;
        // The search goes on after a match to catch a second one, as a steady tone can fit at
        // every period.
        if (found != SIZE_MAX)
            return SIZE_MAX;
        found = at;
    }
    return found;
}

}  // namespace enginetest

/*
 * Keeps the newest stereo frames in a ring whose state is end_ and size_: push() advances both,
 * tail() counts back from end_ and unrolls the wrap.
 */
#include "engine/output/FrameHistory.h"

#include <algorithm>

namespace engine {

void FrameHistory::push(const float* samples, size_t frames)
{
    const size_t cap = capacity();
    // Skips what would be overwritten anyway: six frames into a capacity of four move samples on
    // by four floats.
    if (frames >= cap) {
        samples += 2 * (frames - cap);
        frames = cap;
    }
    size_t done = 0;
    while (done < frames) {
        const size_t run = std::min(frames - done, cap - end_);
        std::copy_n(samples + 2 * done, 2 * run, ring_.begin() + 2 * end_);
        end_ = (end_ + run) % cap;
        done += run;
    }
    size_ = std::min(cap, size_ + frames);
}

std::vector<float> FrameHistory::tail(size_t frames) const
{
    const size_t cap = capacity();
    frames = std::min(frames, size_);
    std::vector<float> out(2 * frames);
    // Adding cap first keeps the unsigned difference from wrapping: end_ 1, cap 4 and frames 3
    // give 2.
    size_t from = (end_ + cap - frames) % cap;
    size_t done = 0;
    while (done < frames) {
        const size_t run = std::min(frames - done, cap - from);
        std::copy_n(ring_.begin() + 2 * from, 2 * run, out.begin() + 2 * done);
        from = (from + run) % cap;
        done += run;
    }
    return out;
}

}  // namespace engine

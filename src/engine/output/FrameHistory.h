#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// The last frames handed to the sink, before any gain: when a gain changes, the frames
// the sink still holds unheard are written again with the new gain.
class FrameHistory {
public:
    explicit FrameHistory(size_t capacityFrames) : ring_(2 * capacityFrames) {}

    void clear() { size_ = 0; }
    size_t size() const { return size_; }  // frames held

    // Appends interleaved stereo frames; the oldest fall out.
    void push(const float* samples, size_t frames);

    // The last `frames` frames (at most size()), oldest first, interleaved.
    std::vector<float> tail(size_t frames) const;

private:
    size_t capacity() const { return ring_.size() / 2; }
    std::vector<float> ring_;
    size_t end_ = 0;  // frame index one past the newest
    size_t size_ = 0;
};

}  // namespace engine

#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

// What a count of every frame of a file found: its length, and where every step-th frame
// starts (the decoder's seek index).
struct FrameScan {
    int64_t length = 0;            // frames of sound (samples a channel)
    std::vector<int64_t> offsets;  // byte offsets in the file
    int64_t step = 0;              // MPEG frames from one offset to the next
    int64_t sizeScanned = 0;       // the file's size when it was counted
};

// Counts every frame of the open file `fd` on a libmpg123 handle of its own, reading the
// file from its start by offset (the file's own offset stays): the length as the decoder
// plays it, and the decoder's seek index. Nothing when the file holds no playable stream.
// Blocks as long as the file's reads do, and takes about 4 ms a minute of sound. `reach`
// follows how far it has read, for other threads to see it move on.
std::optional<FrameScan> countFrames(int fd, bool ignoreTag, std::atomic<int64_t>& reach);
// The same over a whole file's bytes in memory.
std::optional<FrameScan> countFrames(const unsigned char* bytes, size_t size, bool ignoreTag);

}  // namespace engine

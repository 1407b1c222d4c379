#pragma once

#include "engine/FileReader.h"

#include <atomic>
#include <cstdint>
#include <optional>

namespace engine {

// Counts every frame of the open file `fd` on a libmpg123 handle of its own, reading the
// file from its start by offset (the file's own offset stays): the length as the decoder
// plays it, and the decoder's seek index. Nothing when the file holds no playable stream.
// Blocks as long as the file's reads do, and takes about 4 ms a minute of sound. `reach`
// follows how far it has read, for other threads to see it move on.
std::optional<FrameScan> countFrames(int fd, bool ignoreTag, std::atomic<int64_t>& reach);

}  // namespace engine

#pragma once

#include "engine/FileReader.h"

#include <optional>

namespace engine {

// Counts every frame of the open file `fd` on a libmpg123 handle of its own, reading the
// file from its start (the file's offset moves; reads by offset elsewhere are not
// affected): the length as the decoder plays it, and the decoder's seek index. Nothing
// when the file holds no playable stream. Blocks as long as the file's reads do, and takes
// about 4 ms a minute of sound.
std::optional<FrameScan> countFrames(int fd, bool ignoreTag);

}  // namespace engine

#pragma once

#include <cstdint>

namespace engine {

// The Xing/Info header an encoder writes in the first MPEG frame: how many frames and
// bytes the stream holds. A download cut short, a damaged header or a made-up one still
// carries its numbers, so they are checked against the file before anyone relies on them.
struct StreamTag {
    int64_t frames = 0;  // MPEG frames the header promises
    int64_t bytes = 0;   // stream bytes it promises, from its own frame on
};

// Whether the open file `fd` has a stream tag whose promise the file keeps: both counts
// given, the byte count equal to the bytes from the tag's frame to the end of the file
// (less the tags kept behind the audio), and the mean frame size a Layer III frame of the
// tag's own kind can have (for a constant-rate Info header, the tag frame's own size).
// Reads the file's first 64 KiB and its last bytes (without moving the file's offset);
// false when the file cannot be read. May block as long as the file's reads do.
bool streamTagFitsFile(int fd);

// The bytes of an ID3v2 tag at the start of the open file `fd`, or 0.
int64_t leadingTagBytes(int fd);

}  // namespace engine

#pragma once

#include <cstdint>
#include <optional>

namespace engine {

// The Xing/Info header an encoder writes in the first MPEG frame: how many frames and
// bytes the stream holds. A download cut short, a damaged header or a made-up one still
// carries its numbers, so they are checked against the file before anyone relies on them.
struct StreamTag {
    int64_t frames = 0;     // MPEG frames the header promises
    int64_t bytes = 0;      // stream bytes it promises, from its own frame on
    int64_t end = 0;        // the file offset at which those bytes end
    bool bytesFit = false;  // the file ends where the byte count says (less its trailing tags)
    bool trusted = false;   // the file keeps the whole promise
};

// The stream tag of the open file `fd`, looked for in the frame the decoding library takes
// as the stream's first: the first header after the ID3v2 tag that is followed by another
// header of the same kind where its size says, a Layer III frame whose side information is
// all zero. Nothing when that frame has no tag with both counts, or the file cannot be read.
// The byte count fits when it equals the bytes from the tag's frame to the end of the file
// (less the tags kept behind the audio). The tag is trusted when its bytes fit and its mean
// frame size agrees with the frames the file holds: the frames counted where the first
// 64 KiB hold them all, else within half as much again of the mean of the frames at the
// start and at the end (for a constant-rate Info header, the tag frame's own size). Reads
// the file's first 64 KiB and its last 16 KiB (without moving the file's offset). May block
// as long as the file's reads do.
std::optional<StreamTag> streamTagOf(int fd);

// The bytes of an ID3v2 tag at the start of the open file `fd`, or 0.
int64_t leadingTagBytes(int fd);

}  // namespace engine

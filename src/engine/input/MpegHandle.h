#pragma once

#include <cstdint>

struct mpg123_handle_struct;

namespace engine {

// The settings every libmpg123 handle of the engine shares, so that the one decoding and
// the one counting frames read a file alike.

// Frames in a row at another rate than the open's that are another stream joined on, not
// damage: decoding ends where they start, and the count of the frames too.
constexpr int kOtherRateRun = 8;

// Quiet, a resync limit for damage, float stereo at any rate until the first frame, frames
// that differ from the first one decoded too. ignoreTag: the stream tag's counts are not
// used for the length. fileBytes: the file's size, which bounds the seek index's entries.
void prepareHandle(mpg123_handle_struct* handle, bool ignoreTag, int64_t fileBytes);

// After the open: reads the first frame's format and fixes the output to it (float stereo
// at that rate), so damage cannot switch the rate mid-stream. The rate, or 0 when the
// stream has no usable format.
long fixFormat(mpg123_handle_struct* handle);

}  // namespace engine

/*
 * Scans an open file from byte 0 on a temporary libmpg123 handle and returns its length, seek
 * index and size in bytes, or nothing when a step fails.
 */
#include "engine/FrameCount.h"

#include "engine/MpegHandle.h"

#include <mpg123.h>

#include <sys/stat.h>
#include <unistd.h>

namespace engine {

std::optional<FrameScan> countFrames(int fd, bool ignoreTag)
{
    int err = MPG123_OK;
    mpg123_handle* counter = mpg123_new(nullptr, &err);
    if (!counter)
        return std::nullopt;
    prepareHandle(counter, ignoreTag);
    std::optional<FrameScan> found;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && ::lseek(fd, 0, SEEK_SET) == 0 && mpg123_open_fd(counter, fd) == MPG123_OK
        && fixFormat(counter) > 0 && mpg123_scan(counter) == MPG123_OK) {
        off_t* offsets = nullptr;
        off_t step = 0;
        size_t fill = 0;
        const off_t length = mpg123_length(counter);
        if (length > 0 && mpg123_index(counter, &offsets, &step, &fill) == MPG123_OK) {
            // The index array belongs to the handle, so it is copied before mpg123_delete frees
            // it.
            found = FrameScan{length, std::vector<int64_t>(offsets, offsets + fill), step, st.st_size};
        }
    }
    // Leaves fd open, as libmpg123 closes only descriptors it opened itself.
    mpg123_close(counter);
    mpg123_delete(counter);
    return found;
}

}  // namespace engine

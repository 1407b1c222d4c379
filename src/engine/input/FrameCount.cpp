#include "engine/input/FrameCount.h"

#include "engine/input/MpegHandle.h"

#include <mpg123.h>

#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

// The count's reads: by offset, so they share nothing with other reads of the file.
struct CountedFile {
    int fd;
    int64_t size;
    int64_t at = 0;
    std::atomic<int64_t>& reach;

    static ssize_t read(void* self, void* to, size_t bytes)
    {
        auto& f = *static_cast<CountedFile*>(self);
        const ssize_t got = ::pread(f.fd, to, bytes, static_cast<off_t>(f.at));
        if (got > 0) {
            f.at += got;
            f.reach.store(f.at);
        }
        return got;
    }

    static off_t seek(void* self, off_t offset, int whence)
    {
        auto& f = *static_cast<CountedFile*>(self);
        const int64_t from = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? f.at : f.size;
        if (from + offset < 0)
            return -1;
        f.at = from + offset;
        return static_cast<off_t>(f.at);
    }
};

}  // namespace

std::optional<FrameScan> countFrames(int fd, bool ignoreTag, std::atomic<int64_t>& reach)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    int err = MPG123_OK;
    mpg123_handle* counter = mpg123_new(nullptr, &err);
    if (!counter)
        return std::nullopt;
    prepareHandle(counter, ignoreTag);
    // The count needs no tags: a leading one is stepped over, not read (it may be huge).
    mpg123_param(counter, MPG123_ADD_FLAGS, MPG123_SKIP_ID3V2, 0);
    CountedFile file{fd, st.st_size, 0, reach};
    std::optional<FrameScan> found;
    if (mpg123_replace_reader_handle(counter, &CountedFile::read, &CountedFile::seek, nullptr) == MPG123_OK
        && mpg123_open_handle(counter, &file) == MPG123_OK && fixFormat(counter) > 0
        && mpg123_scan(counter) == MPG123_OK) {
        off_t* offsets = nullptr;
        off_t step = 0;
        size_t fill = 0;
        const off_t length = mpg123_length(counter);
        if (length > 0 && mpg123_index(counter, &offsets, &step, &fill) == MPG123_OK) {
            found = FrameScan{length, std::vector<int64_t>(offsets, offsets + fill), step, st.st_size};
        }
    }
    mpg123_close(counter);
    mpg123_delete(counter);
    return found;
}

}  // namespace engine

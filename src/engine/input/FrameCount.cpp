#include "engine/input/FrameCount.h"

#include "engine/input/MpegHandle.h"

#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

// The count's reads: by offset, so they share nothing with other reads of the file, and
// through a buffer of their own (the library hunts for frame headers a byte at a time); or
// straight from the file's bytes where they are all in memory already.
struct CountedFile {
    static constexpr size_t kBufferBytes = 64 * 1024;

    int fd;
    int64_t size;
    std::atomic<int64_t>& reach;
    const unsigned char* data = nullptr;  // the bytes from bufferAt on
    int64_t at = 0;                       // where the library reads next
    int64_t bufferAt = 0;                 // the file offset of data[0]
    size_t filled = 0;                    // bytes at data
    std::vector<unsigned char> buffer{};

    // Fills the buffer from `at` on; the bytes read, or -1.
    [[gnu::noinline]] ssize_t fill()
    {
        if (fd < 0)
            return 0;  // all of the file is in memory: past it there is nothing
        buffer.resize(kBufferBytes);
        const ssize_t got = ::pread(fd, buffer.data(), buffer.size(), static_cast<off_t>(at));
        data = buffer.data();
        bufferAt = at;
        filled = got > 0 ? static_cast<size_t>(got) : 0;
        if (got > 0)
            reach.store(at + got);
        return got;
    }

    // As the decoder's reads: one comparison for a read from the buffer, and a byte copied
    // as a byte; the buffer filled out of line (a coverage-guided build leaves this path
    // out of its coverage by name).
    static ssize_t read(void* self, void* to, size_t bytes)
    {
        auto& f = *static_cast<CountedFile*>(self);
        if (static_cast<uint64_t>(f.at - f.bufferAt) >= f.filled) {  // before the buffer, or past it
            const ssize_t got = f.fill();
            if (got <= 0)
                return got;
        }
        const size_t from = static_cast<size_t>(f.at - f.bufferAt);
        const size_t n = std::min(bytes, f.filled - from);
        if (n == 1)
            *static_cast<unsigned char*>(to) = f.data[from];
        else
            std::memcpy(to, f.data + from, n);
        f.at += static_cast<int64_t>(n);
        return static_cast<ssize_t>(n);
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

// The frames' samples to the end of the stream, or to where a run of frames at another
// rate than the open's starts (where the decoder ends); frames at another rate in fewer
// are damage, left out as the decoder leaves them out. The first frame was read by the
// open.
int64_t countSamples(mpg123_handle* counter, long rate)
{
    int64_t samples = mpg123_spf(counter);
    int otherRate = 0;
    for (;;) {
        const int rc = mpg123_framebyframe_next(counter);
        mpg123_frameinfo2 info{};
        if ((rc != MPG123_OK && rc != MPG123_NEW_FORMAT) || mpg123_info2(counter, &info) != MPG123_OK)
            return samples;
        if (info.rate != rate) {
            if (++otherRate >= kOtherRateRun)
                return samples;
            continue;
        }
        otherRate = 0;
        samples += mpg123_spf(counter);
    }
}

std::optional<FrameScan> count(CountedFile& file, bool ignoreTag)
{
    int err = MPG123_OK;
    mpg123_handle* counter = mpg123_new(nullptr, &err);
    if (!counter)
        return std::nullopt;
    prepareHandle(counter, ignoreTag, file.size);
    // The count needs no tags: a leading one is stepped over, not read (it may be huge).
    mpg123_param(counter, MPG123_ADD_FLAGS, MPG123_SKIP_ID3V2, 0);
    std::optional<FrameScan> found;
    const long rate =
        mpg123_replace_reader_handle(counter, &CountedFile::read, &CountedFile::seek, nullptr) == MPG123_OK
                && mpg123_open_handle(counter, &file) == MPG123_OK
            ? fixFormat(counter)
            : 0;
    if (rate > 0) {
        off_t* offsets = nullptr;
        off_t step = 0;
        size_t fill = 0;
        const int64_t length = countSamples(counter, rate);
        if (length > 0 && mpg123_index(counter, &offsets, &step, &fill) == MPG123_OK) {
            found = FrameScan{length, std::vector<int64_t>(offsets, offsets + fill), step, file.size};
        }
    }
    mpg123_close(counter);
    mpg123_delete(counter);
    return found;
}

}  // namespace

std::optional<FrameScan> countFrames(int fd, bool ignoreTag, std::atomic<int64_t>& reach)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    CountedFile file{fd, st.st_size, reach};
    return count(file, ignoreTag);
}

std::optional<FrameScan> countFrames(const unsigned char* bytes, size_t size, bool ignoreTag)
{
    std::atomic<int64_t> reach{0};
    CountedFile file{-1, static_cast<int64_t>(size), reach, bytes, 0, 0, size};
    return count(file, ignoreTag);
}

}  // namespace engine

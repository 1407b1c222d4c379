#include "engine/Decoder.h"

#include <mpg123.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

// Junk or damage the decoder searches through for the next frame header, in bytes. The
// library's default of 1024 turns small damage into runs of errors.
constexpr long kResyncLimit = 65536;
// Read errors in a row after which the rest of a file counts as lost.
constexpr int kMaxErrorsInRow = 64;

// What the file system says about a path before the decoder sees it. A FIFO or a device
// would block or never end, so only regular files go further.
EngineError checkPath(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? EngineError::FileNotFound : EngineError::FileUnreadable;
    if (!S_ISREG(st.st_mode))
        return EngineError::NotAFile;
    if (st.st_size == 0)
        return EngineError::EmptyFile;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return EngineError::FileUnreadable;
    char byte;
    const bool readable = ::read(fd, &byte, 1) == 1;
    ::close(fd);
    return readable ? EngineError::None : EngineError::FileUnreadable;
}

}  // namespace

Decoder::Decoder()
{
    int err = MPG123_OK;
    handle_ = mpg123_new(nullptr, &err);
    if (!handle_)
        return;
    mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    mpg123_param(handle_, MPG123_RESYNC_LIMIT, kResyncLimit, 0);
}

Decoder::~Decoder()
{
    if (handle_) {
        mpg123_close(handle_);
        mpg123_delete(handle_);
    }
}

EngineError Decoder::open(const std::string& path)
{
    close();
    if (!handle_)
        return EngineError::DecoderFailed;
    if (const EngineError e = checkPath(path); e != EngineError::None)
        return e;
    // open_fixed fixes float stereo at the file's rate (so damage cannot switch the rate
    // mid-stream) and scans the headers only when no Info frame gives the length.
    if (mpg123_open_fixed(handle_, path.c_str(), MPG123_STEREO, MPG123_ENC_FLOAT_32) != MPG123_OK) {
        const int code = mpg123_errcode(handle_);
        mpg123_close(handle_);
        return code == MPG123_BAD_FILE ? EngineError::FileUnreadable : EngineError::NotMp3;
    }
    // open_fixed ends decoding at the first frame that does not fit the first one; damage
    // in the middle of a file would then end it there.
    mpg123_param(handle_, MPG123_REMOVE_FLAGS, MPG123_NO_FRANKENSTEIN, 0);
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    const int rc = mpg123_getformat(handle_, &rate, &channels, &encoding);
    const off_t length = mpg123_length(handle_);
    if (rc != MPG123_OK || rate <= 0 || channels != 2 || encoding != MPG123_ENC_FLOAT_32 || length <= 0) {
        mpg123_close(handle_);
        return EngineError::NotMp3;
    }
    rate_ = rate;
    length_ = length;
    errorsInRow_ = 0;
    return EngineError::None;
}

void Decoder::close()
{
    if (handle_ && rate_ > 0)
        mpg123_close(handle_);
    rate_ = 0;
    length_ = 0;
    decodedBytes_ = usedBytes_ = 0;
}

Decoder::Read Decoder::read(size_t maxFrames)
{
    constexpr size_t kFrameBytes = 2 * sizeof(float);
    Read r;
    if (!isOpen()) {
        r.end = true;
        return r;
    }
    while (usedBytes_ >= decodedBytes_) {
        off_t frame = 0;
        unsigned char* audio = nullptr;
        size_t bytes = 0;
        const int rc = mpg123_decode_frame(handle_, &frame, &audio, &bytes);
        if (rc == MPG123_DONE) {
            r.end = true;
            return r;
        }
        if ((rc == MPG123_OK || rc == MPG123_NEW_FORMAT) && bytes > 0) {
            errorsInRow_ = 0;
            decoded_ = audio;
            decodedBytes_ = bytes;
            usedBytes_ = 0;
            break;
        }
        // Damage: the decoder resyncs on the next call; a run of failures means the rest
        // of the file is gone (it shrank, or cannot be read).
        if (++errorsInRow_ >= kMaxErrorsInRow || mpg123_errcode(handle_) == MPG123_ERR_READER) {
            r.end = true;
            r.error = EngineError::FileDamaged;
            return r;
        }
    }
    r.frames = std::min(maxFrames, (decodedBytes_ - usedBytes_) / kFrameBytes);
    r.samples = reinterpret_cast<const float*>(decoded_ + usedBytes_);
    usedBytes_ += r.frames * kFrameBytes;
    return r;
}

int64_t Decoder::seek(int64_t frame)
{
    if (!isOpen())
        return 0;
    if (frame < 0)
        frame = 0;
    if (frame > length_)
        frame = length_;
    const off_t at = mpg123_seek(handle_, static_cast<off_t>(frame), SEEK_SET);
    errorsInRow_ = 0;
    decodedBytes_ = usedBytes_ = 0;
    return at < 0 ? frame : static_cast<int64_t>(at);
}

}  // namespace engine

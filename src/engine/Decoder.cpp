#include "engine/Decoder.h"

#include "engine/StreamTag.h"

#include <mpg123.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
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

int64_t fileSize(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
}

// Puts samples beyond full scale (damage decodes to junk well over it) back at full scale,
// and anything that is not a number at silence.
void clipToFullScale(unsigned char* audio, size_t bytes)
{
    float* samples = reinterpret_cast<float*>(audio);
    for (size_t i = 0; i < bytes / sizeof(float); ++i)
        samples[i] = std::isnan(samples[i]) ? 0.0f : std::clamp(samples[i], -1.0f, 1.0f);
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
    // A header whose counts the file does not bear out is not used for the length: the
    // frames are counted instead, and seeks then go by the index that count builds.
    const bool tagFits = streamTagFitsFile(path);
    mpg123_param(handle_, tagFits ? MPG123_REMOVE_FLAGS : MPG123_ADD_FLAGS, MPG123_IGNORE_STREAMLENGTH, 0);
    // Float stereo at the file's rate, fixed after the first frame so damage cannot switch
    // the rate mid-stream. Frames that do not match the first one (damage, or a stream of
    // another kind joined on) are decoded, and counted by the scan.
    mpg123_param(handle_, MPG123_REMOVE_FLAGS, MPG123_NO_FRANKENSTEIN, 0);
    mpg123_format_none(handle_);
    mpg123_format2(handle_, 0, MPG123_STEREO, MPG123_ENC_FLOAT_32);
    if (mpg123_open(handle_, path.c_str()) != MPG123_OK) {
        const int code = mpg123_errcode(handle_);
        mpg123_close(handle_);
        return code == MPG123_BAD_FILE ? EngineError::FileUnreadable : EngineError::NotMp3;
    }
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    int rc = mpg123_getformat(handle_, &rate, &channels, &encoding);
    if (rc == MPG123_OK)
        rc = mpg123_format_none(handle_);
    if (rc == MPG123_OK)
        rc = mpg123_format(handle_, rate, MPG123_STEREO, MPG123_ENC_FLOAT_32);
    if (rc == MPG123_OK && !tagFits)
        rc = mpg123_scan(handle_);
    const off_t length = rc == MPG123_OK ? mpg123_length(handle_) : 0;
    if (rc != MPG123_OK || rate <= 0 || channels != 2 || encoding != MPG123_ENC_FLOAT_32 || length <= 0) {
        mpg123_close(handle_);
        return EngineError::NotMp3;
    }
    path_ = path;
    measuredSize_ = fileSize(path);
    scanned_ = !tagFits;
    rate_ = rate;
    length_ = length;
    errorsInRow_ = 0;
    return EngineError::None;
}

TrackTags Decoder::tags() const
{
    return isOpen() ? tagsOf(handle_, path_) : TrackTags{path_, {}, {}, {}};
}

void Decoder::close()
{
    if (handle_ && rate_ > 0)
        mpg123_close(handle_);
    rate_ = 0;
    length_ = 0;
    decodedBytes_ = usedBytes_ = 0;
}

// If the file has grown since its frames were counted, counts them again on a handle of
// its own (the one decoding stays where it is); true when there are more now. A file whose
// header was trusted ends where the header says, so it is not measured again.
bool Decoder::measuredAgain()
{
    const int64_t size = fileSize(path_);
    if (!scanned_ || size <= measuredSize_)
        return false;
    measuredSize_ = size;
    int err = MPG123_OK;
    mpg123_handle* counter = mpg123_new(nullptr, &err);
    if (!counter)
        return false;
    mpg123_param(counter, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_IGNORE_STREAMLENGTH, 0);
    mpg123_param(counter, MPG123_RESYNC_LIMIT, kResyncLimit, 0);
    off_t length = 0;
    if (mpg123_open(counter, path_.c_str()) == MPG123_OK && mpg123_scan(counter) == MPG123_OK)
        length = mpg123_length(counter);
    mpg123_close(counter);
    mpg123_delete(counter);
    if (length <= length_)
        return false;
    length_ = length;
    return true;
}

Decoder::Read Decoder::read(size_t maxFrames)
{
    constexpr size_t kFrameBytes = 2 * sizeof(float);
    Read r;
    if (!isOpen()) {
        r.end = true;
        return r;
    }
    if (usedBytes_ >= decodedBytes_) {
        // At the end of the frames known, a file that grew meanwhile is measured again.
        if (mpg123_tell(handle_) >= length_)
            r.lengthChanged = measuredAgain();
        off_t frame = 0;
        unsigned char* audio = nullptr;
        size_t bytes = 0;
        int rc = mpg123_decode_frame(handle_, &frame, &audio, &bytes);
        if (rc == MPG123_NEW_FORMAT && bytes == 0)  // the format fixed at the open, announced
            rc = mpg123_decode_frame(handle_, &frame, &audio, &bytes);
        if (rc == MPG123_DONE && !r.lengthChanged && measuredAgain()) {
            r.lengthChanged = true;  // it grew between the look and the read
            return r;
        }
        if (rc == MPG123_DONE) {
            r.end = true;
            return r;
        }
        if ((rc != MPG123_OK && rc != MPG123_NEW_FORMAT) || bytes == 0) {
            // Damage: the decoder resyncs on the next call; a run of failures means the
            // rest of the file is gone (it shrank, or cannot be read).
            if (++errorsInRow_ >= kMaxErrorsInRow || mpg123_errcode(handle_) == MPG123_ERR_READER) {
                r.end = true;
                r.error = EngineError::FileDamaged;
            }
            return r;
        }
        errorsInRow_ = 0;
        clipToFullScale(audio, bytes);
        decoded_ = audio;
        decodedBytes_ = bytes;
        usedBytes_ = 0;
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
    frame = std::clamp<int64_t>(frame, 0, length_);
    const off_t at = mpg123_seek(handle_, static_cast<off_t>(frame), SEEK_SET);
    errorsInRow_ = 0;
    decodedBytes_ = usedBytes_ = 0;
    return at < 0 ? frame : std::clamp<int64_t>(at, 0, length_);
}

}  // namespace engine

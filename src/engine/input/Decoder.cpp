#include "engine/input/Decoder.h"

#include "engine/input/MpegHandle.h"

#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Read errors in a row after which the rest of a file counts as lost.
constexpr int kMaxErrorsInRow = 64;
// Bytes the open reads at most past the leading tag: junk the library skips (64 KiB) and
// the first frames.
constexpr size_t kOpenBytes = 256 * 1024;
// Bytes one decoded frame may read: the resync limit's search through damage, and a frame.
constexpr size_t kFrameBytes = 72 * 1024;
// MPEG frames a seek steps back before its target (the bit reservoir, the encoder delay).
constexpr int64_t kSeekPreroll = 4;
// A leading tag up to this size is read by the library with the stream (its tags come from
// it); a larger one (pictures) is stepped over by its offset, so that its bytes are never
// held.
constexpr int64_t kLargestTagRead = int64_t{4} << 20;
// Waiting longer than this for bytes asked for means the file has stopped answering.
constexpr auto kStallLimit = std::chrono::seconds(5);
// The most a seek reads from the index entry before its target.
constexpr int64_t kLongestSeekBytes = int64_t{64} << 20;
// How long a Decoder that waits sleeps at most before looking again.
constexpr auto kNewsWait = std::chrono::milliseconds(100);

// Puts samples beyond full scale (damage decodes to junk well over it) back at full scale,
// and anything that is not a number at silence.
void clipToFullScale(unsigned char* audio, size_t bytes)
{
    float* samples = reinterpret_cast<float*>(audio);
    for (size_t i = 0; i < bytes / sizeof(float); ++i)
        samples[i] = std::isnan(samples[i]) ? 0.0f : std::clamp(samples[i], -1.0f, 1.0f);
}

}  // namespace

Decoder::Decoder(Waits waits, std::function<void()> onNews) : waits_(waits), onNews_(std::move(onNews))
{
    int err = MPG123_OK;
    handle_ = mpg123_new(nullptr, &err);
    if (handle_)
        mpg123_replace_reader_handle(handle_, &Decoder::readBytes, &Decoder::seekBytes, nullptr);
}

Decoder::~Decoder()
{
    close();
    if (handle_)
        mpg123_delete(handle_);
}

ssize_t Decoder::readBytes(void* self, void* to, size_t bytes)
{
    auto& d = *static_cast<Decoder*>(self);
    if (!d.reader_->holds(d.bytePos_, bytes)) {
        // Never waits here: the call fails, and is made again once the bytes are there.
        d.missed_ = true;
        d.missedAt_ = d.bytePos_;
        return -1;
    }
    const size_t got = d.reader_->copy(d.bytePos_, to, bytes);
    d.bytePos_ += static_cast<int64_t>(got);
    return static_cast<ssize_t>(got);
}

off_t Decoder::seekBytes(void* self, off_t offset, int whence)
{
    auto& d = *static_cast<Decoder*>(self);
    const int64_t from = whence == SEEK_SET ? d.origin_ : whence == SEEK_CUR ? d.bytePos_ : d.reader_->size();
    if (from + offset < d.origin_)
        return -1;
    d.bytePos_ = from + offset;
    return static_cast<off_t>(d.bytePos_ - d.origin_);
}

EngineError Decoder::open(const std::string& path)
{
    close();
    if (!handle_) {
        opening_ = Opening::Failed;
        openError_ = EngineError::DecoderFailed;
        return openError_;
    }
    path_ = path;
    reader_ = std::make_unique<FileReader>(path, onNews_);
    opening_ = Opening::Waiting;
    openError_ = EngineError::None;
    if (waits_ == Waits::Never)
        return EngineError::None;
    for (;;) {
        const uint64_t seen = reader_->news();
        const Opening o = advance();
        if (o == Opening::Done || o == Opening::Failed)
            return openError_;
        waitForNews(seen);
    }
}

Decoder::Opening Decoder::advance()
{
    if (opening_ == Opening::Waiting)
        opening_ = openHandle();
    if (opening_ == Opening::Playable) {
        takeCount();
        if (exact_)
            opening_ = Opening::Done;
        else if (countTaken_) {  // no frames to count: nothing to play
            close();
            opening_ = Opening::Failed;
            openError_ = EngineError::NotMp3;
        }
    }
    return opening_;
}

// Opens the library's handle on the file's first bytes, once they are there.
Decoder::Opening Decoder::openHandle()
{
    const std::optional<FileReader::Checked> checked = reader_->checked();
    if (!checked) {
        if (!bytesAskedAt_)
            bytesAskedAt_ = Clock::now();
        return Opening::Waiting;
    }
    if (checked->error != EngineError::None) {
        openError_ = checked->error;
        reader_.reset();
        return Opening::Failed;
    }
    origin_ = checked->leadingTagBytes > kLargestTagRead ? checked->leadingTagBytes : 0;
    const int64_t openBytes = checked->leadingTagBytes - origin_ + static_cast<int64_t>(kOpenBytes);
    if (!bytesThere(origin_, static_cast<size_t>(openBytes), openBytes))
        return Opening::Waiting;
    tagFits_ = checked->tagFits;
    // A header whose counts the file does not bear out is not used for the length: the
    // frames are counted instead, and seeks then go by the index that count builds.
    prepareHandle(handle_, !tagFits_);
    bytePos_ = origin_;
    missed_ = false;
    const long rate = mpg123_open_handle(handle_, this) == MPG123_OK ? fixFormat(handle_) : 0;
    const off_t length = rate > 0 ? mpg123_length(handle_) : 0;
    if (rate <= 0 || missed_ || (tagFits_ && length <= 0)) {
        mpg123_close(handle_);
        reader_.reset();
        openError_ = EngineError::NotMp3;
        return Opening::Failed;
    }
    rate_ = rate;
    exact_ = tagFits_;
    length_ = std::max<int64_t>(length, 1);  // the library's estimate until the frames are counted
    outPos_ = landed_ = decodedUpTo_ = 0;
    errorsInRow_ = 0;
    if (!tagFits_)
        askCount();
    return Opening::Playable;
}

TrackTags Decoder::tags() const
{
    return isOpen() ? tagsOf(handle_, path_) : TrackTags{path_, {}, {}, {}, 0, {}};
}

void Decoder::close()
{
    if (handle_ && rate_ > 0)
        mpg123_close(handle_);
    reader_.reset();
    rate_ = 0;
    origin_ = 0;
    length_ = 0;
    exact_ = false;
    opening_ = Opening::Failed;
    countAsked_ = countTaken_ = counted_ = lengthNews_ = lost_ = false;
    look_.reset();
    pendingSeek_.reset();
    bytesAskedAt_.reset();
    decodedBytes_ = usedBytes_ = 0;
}

bool Decoder::stalled() const
{
    return bytesAskedAt_ && Clock::now() - *bytesAskedAt_ > kStallLimit;
}

// Whether the bytes are in the reader's window; if not, asks for them and notes since when
// the decoder waits.
bool Decoder::bytesThere(int64_t offset, size_t bytes, int64_t ahead)
{
    reader_->readFrom(offset, ahead);
    if (reader_->holds(offset, bytes)) {
        bytesAskedAt_.reset();
        return true;
    }
    if (!bytesAskedAt_)
        bytesAskedAt_ = Clock::now();
    return false;
}

void Decoder::askCount()
{
    reader_->scan(!tagFits_);
    countAsked_ = true;
    countTaken_ = false;
}

// A seek that waits for the count waits for the file's bytes as long as the count reads
// none: a count held by the file is a stall, a long one moving on is not.
void Decoder::waitForCount()
{
    const int64_t reach = reader_->scanReach();
    if (!bytesAskedAt_ || reach != countReach_)
        bytesAskedAt_ = Clock::now();
    countReach_ = reach;
}

// Takes a count of the frames once the reader has it: the exact length (where the header
// was not trusted) and a seek index over the whole file.
void Decoder::takeCount()
{
    if (!countAsked_ || countTaken_)
        return;
    const std::optional<FrameScan> count = reader_->scanned();
    if (!count)
        return;
    countTaken_ = true;
    if (count->length <= 0)
        return;
    if (!tagFits_) {
        lengthNews_ = exact_ && count->length != length_;
        length_ = count->length;
        exact_ = true;
    }
    std::vector<off_t> offsets;  // in the library's stream
    for (const int64_t offset : count->offsets)
        if (offset >= origin_)
            offsets.push_back(static_cast<off_t>(offset - origin_));
    if (!offsets.empty())
        mpg123_set_index(handle_, offsets.data(), static_cast<off_t>(count->step), offsets.size());
    counted_ = true;
    countedSize_ = count->sizeScanned;
}

// The frames a seek reaches without reading through the part of the file not read yet.
int64_t Decoder::reachable() const
{
    return counted_ ? length_ : decodedUpTo_;
}

// Where in the file the library starts reading for a seek to `frame`: at or before the
// index entry it takes.
int64_t Decoder::seekOffset(int64_t frame) const
{
    off_t* offsets = nullptr;
    off_t step = 0;
    size_t fill = 0;
    const int spf = mpg123_spf(handle_);
    if (mpg123_index(handle_, &offsets, &step, &fill) != MPG123_OK || fill == 0 || step <= 0 || spf <= 0)
        return origin_;
    const int64_t mpegFrame = std::max<int64_t>(0, frame / spf - kSeekPreroll);
    const size_t entry = std::min(static_cast<size_t>(mpegFrame / step), fill - 1);
    return origin_ + offsets[entry];
}

int64_t Decoder::seek(int64_t frame)
{
    if (!isOpen())
        return 0;
    frame = std::clamp<int64_t>(frame, 0, seekLimit());
    errorsInRow_ = 0;
    decodedBytes_ = usedBytes_ = 0;
    look_.reset();
    pendingSeek_ = frame;
    landed_ = frame;
    seekAhead_ = FileReader::kAheadBytes;
    seekFrom_ = INT64_MAX;
    refetch_ = true;
    lost_ = false;
    for (;;) {
        const uint64_t seen = reader_->news();
        takeCount();
        if (trySeek() || waits_ == Waits::Never)
            return landed_;
        waitForNews(seen);
    }
}

bool Decoder::land()
{
    if (!isOpen() || !pendingSeek_)
        return true;
    takeCount();
    return trySeek();
}

// Carries out the seek asked for, if the bytes it reads are there; true when done.
bool Decoder::trySeek()
{
    if (!pendingSeek_)
        return true;
    if (*pendingSeek_ > reachable()) {
        // Beyond what was read: the count of the frames gives the index to get there.
        if (!countAsked_)
            askCount();
        if (!countTaken_) {
            waitForCount();
            return false;
        }
        pendingSeek_ = reachable();  // past the length the count found, or no frames there
    }
    const int64_t frame = *pendingSeek_;
    off_t at = 0;
    for (;;) {
        const int64_t from = std::min(seekOffset(frame), seekFrom_);
        if (std::exchange(refetch_, false))
            reader_->restartAt(from, seekAhead_);
        if (!bytesThere(from, kFrameBytes, seekAhead_))
            return false;
        missed_ = false;
        at = mpg123_seek(handle_, static_cast<off_t>(frame), SEEK_SET);
        if (missed_ && missedAt_ < from)
            seekFrom_ = missedAt_;  // the library started before the window: from there
        else if (missed_ && seekAhead_ < kLongestSeekBytes)
            seekAhead_ *= 2;  // it read on past the window: a longer one
        else
            break;
    }
    lost_ = missed_;  // no frame to land on within that many bytes
    landed_ = at < 0 ? frame : std::clamp<int64_t>(at, 0, length_);
    outPos_ = landed_;
    pendingSeek_.reset();
    return true;
}

// At the end of the frames known: a counted file that has grown since it was counted is
// counted again. True when the end is the end; false while the decoder finds out.
bool Decoder::endIsFinal()
{
    if (tagFits_)
        return true;
    if (!countTaken_)
        return false;  // the count is on its way
    if (!look_) {
        look_ = reader_->looked();
        reader_->lookAtSize();
        return false;
    }
    if (reader_->looked() == *look_)
        return false;
    look_.reset();
    if (reader_->size() <= countedSize_)
        return true;
    askCount();
    return false;
}

Decoder::Read Decoder::read(size_t maxFrames)
{
    bool lengthChanged = false;  // news of a call that waited, kept for the one that returns
    for (;;) {
        const uint64_t seen = reader_ ? reader_->news() : 0;
        Read r = readNow(maxFrames);
        lengthChanged |= r.lengthChanged;
        if (!r.waiting || waits_ == Waits::Never) {
            r.lengthChanged = lengthChanged;
            return r;
        }
        waitForNews(seen);
    }
}

Decoder::Read Decoder::readNow(size_t maxFrames)
{
    constexpr size_t kBytesAFrame = 2 * sizeof(float);
    Read r;
    if (!isOpen()) {
        r.end = true;
        return r;
    }
    takeCount();
    r.lengthChanged = std::exchange(lengthNews_, false);
    if (!trySeek()) {
        r.waiting = true;
        return r;
    }
    if (lost_) {
        r.end = true;
        r.error = EngineError::FileDamaged;
        return r;
    }
    if (exact_ && outPos_ >= length_)
        usedBytes_ = decodedBytes_;  // what lies past the length is the encoder's padding
    if (usedBytes_ >= decodedBytes_) {
        if (exact_ && outPos_ >= length_) {
            r.end = endIsFinal();
            r.waiting = !r.end;
            return r;
        }
        if (!bytesThere(bytePos_, kFrameBytes)) {
            r.waiting = true;
            return r;
        }
        off_t frame = 0;
        unsigned char* audio = nullptr;
        size_t bytes = 0;
        missed_ = false;
        int rc = mpg123_decode_frame(handle_, &frame, &audio, &bytes);
        if (rc == MPG123_NEW_FORMAT && bytes == 0 && !missed_)  // the format fixed at the open, announced
            rc = mpg123_decode_frame(handle_, &frame, &audio, &bytes);
        if (missed_) {
            // Read past the window after all: back to where decoding was, once the bytes
            // are there.
            pendingSeek_ = outPos_;
            r.waiting = true;
            return r;
        }
        if (rc == MPG123_DONE) {
            r.end = endIsFinal();
            r.waiting = !r.end;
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
    r.frames = std::min(maxFrames, (decodedBytes_ - usedBytes_) / kBytesAFrame);
    if (exact_)
        r.frames = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(r.frames), length_ - outPos_));
    r.samples = reinterpret_cast<const float*>(decoded_ + usedBytes_);
    usedBytes_ += r.frames * kBytesAFrame;
    outPos_ += static_cast<int64_t>(r.frames);
    decodedUpTo_ = std::max(decodedUpTo_, outPos_);
    return r;
}

void Decoder::waitForNews(uint64_t seen) const
{
    if (reader_)
        reader_->waitForNews(seen, kNewsWait);
}

}  // namespace engine

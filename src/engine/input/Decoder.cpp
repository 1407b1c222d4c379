#include "engine/input/Decoder.h"

#include "engine/input/MpegHandle.h"

#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstring>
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
// Samples the library trims at most from a length it takes from a stream tag: the
// encoder's delay and padding, 12 bits each.
constexpr int64_t kTrimmedAtMost = 2 * 4095;
// Bytes before the end of a stream tag's promised bytes at which its last frame may end.
constexpr int64_t kTagEndSlack = 4096;
// How far decoding goes on before the reader's window is moved after it.
constexpr int64_t kWindowStep = 32 * 1024;
// Bytes copied at once from the reader's window for the library's reads.
constexpr size_t kCacheBytes = 16 * 1024;
// Bytes the library may read for a frame beyond the frame's own (a header it looked at).
constexpr int64_t kJunkSlack = 8;
// How long a Decoder that waits sleeps at most before looking again.
constexpr auto kNewsWait = std::chrono::milliseconds(100);

// Puts samples beyond full scale (damage decodes to junk well over it) back at full scale,
// and anything that is not a number at silence. Out of line, so that a coverage-guided
// build can leave the loop out of its coverage by the function's name.
[[gnu::noinline]] void clipToFullScale(unsigned char* audio, size_t bytes)
{
    // Written so that the compiler makes one vector loop of it (no branches).
    float* samples = reinterpret_cast<float*>(audio);
    for (size_t i = 0; i < bytes / sizeof(float); ++i) {
        const float s = samples[i];
        const float clipped = s < -1.0f ? -1.0f : s > 1.0f ? 1.0f : s;
        samples[i] = s == s ? clipped : 0.0f;
    }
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

// The library reads a byte at a time where it looks for a frame: most of its reads are
// served from the copy of the window's bytes held here, with one comparison (and a byte
// copied as a byte). The rest are read out of line, so that a coverage-guided build can
// leave this path, which tells it nothing of the input, out of its coverage by name.
ssize_t Decoder::readBytes(void* self, void* to, size_t bytes)
{
    auto& d = *static_cast<Decoder*>(self);
    const auto from = static_cast<uint64_t>(d.bytePos_ - d.cacheAt_);  // past the copy also when before it
    if (from >= d.cache_.size())
        return d.readUncached(to, bytes);
    const size_t got = std::min(bytes, d.cache_.size() - static_cast<size_t>(from));
    if (got == 1)
        *static_cast<unsigned char*>(to) = d.cache_[from];
    else
        std::memcpy(to, d.cache_.data() + from, got);
    d.bytePos_ += static_cast<int64_t>(got);
    return static_cast<ssize_t>(got);
}

// A read outside the copy: straight from the reader's window when it is large, else from
// a fresh copy; fails (and is made again once the bytes are there) when the window does
// not hold the bytes yet, for it never waits here.
ssize_t Decoder::readUncached(void* to, size_t bytes)
{
    if (!reader_->holds(bytePos_, bytes)) {
        missed_ = true;
        missedAt_ = bytePos_;
        return -1;
    }
    if (bytes >= kCacheBytes) {
        const size_t got = reader_->copy(bytePos_, to, bytes);
        bytePos_ += static_cast<int64_t>(got);
        return static_cast<ssize_t>(got);
    }
    cache_.resize(kCacheBytes);
    cache_.resize(reader_->copy(bytePos_, cache_.data(), cache_.size()));
    cacheAt_ = bytePos_;
    if (cache_.empty())
        return 0;  // the end of the file
    return readBytes(this, to, bytes);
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
    cache_.clear();
    windowFrom_ = -1;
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
    openBytes_ = checked->leadingTagBytes - origin_ + static_cast<int64_t>(kOpenBytes);
    if (!bytesThere(origin_, static_cast<size_t>(openBytes_), openBytes_))
        return Opening::Waiting;
    tagFits_ = checked->tagFits;
    tagEnd_ = checked->tagEnd;
    endsWithStream_ = checked->tagBytesFit;
    long rate = openLibrary();
    if (rate > 0 && tagFits_ && !libraryTookTag(checked->tagFrames)) {
        // The library took its counts from another frame than the one checked, or none.
        tagFits_ = false;
        rate = openLibrary();
    }
    const off_t length = rate > 0 ? mpg123_length(handle_) : 0;
    if (rate <= 0 || missed_ || (tagFits_ && length <= 0)) {
        mpg123_close(handle_);
        reader_.reset();
        openError_ = EngineError::NotMp3;
        return Opening::Failed;
    }
    rate_ = rate;
    exact_ = tagFits_;
    outPos_ = landed_ = decodedUpTo_ = 0;
    errorsInRow_ = 0;
    padDropped_ = 0;
    pastCount_ = false;
    otherRateInRow_ = 0;
    junkSeen_ = false;
    trimEncoderPadding();
    length_ = std::max<int64_t>(length - skipStart_ - skipEnd_, 1);  // an estimate until the frames are counted
    delayLeft_ = skipStart_;
    if (!tagFits_)
        askCount();
    return Opening::Playable;
}

// Opens the library's handle on the reader (again, if it was open): the rate, or 0.
long Decoder::openLibrary()
{
    mpg123_close(handle_);  // a first open, on the tag
    // A header whose counts the file does not bear out is not used for the length: the
    // frames are counted instead, and seeks then go by the index that count builds.
    prepareHandle(handle_, !tagFits_, reader_->size());
    bytePos_ = origin_;
    missed_ = false;
    return mpg123_open_handle(handle_, this) == MPG123_OK ? fixFormat(handle_) : 0;
}

// Whether the length the library has is the one the checked tag's frames give (less the
// encoder's delay and padding it trims).
bool Decoder::libraryTookTag(int64_t tagFrames) const
{
    const int spf = mpg123_spf(handle_);
    const off_t length = mpg123_length(handle_);
    return spf > 0 && length > 0 && std::abs(tagFrames * spf - length) <= kTrimmedAtMost + spf;
}

// Where the length is counted, the library trims nothing: the delay and padding a LAME
// header gives are trimmed here, as the library trims them for a header it takes.
void Decoder::trimEncoderPadding()
{
    skipStart_ = skipEnd_ = 0;
    if (tagFits_)
        return;
    long delay = -1;
    long padding = -1;
    long decoderDelay = -1;
    double unused = 0;
    if (mpg123_getstate(handle_, MPG123_ENC_DELAY, &delay, &unused) != MPG123_OK
        || mpg123_getstate(handle_, MPG123_ENC_PADDING, &padding, &unused) != MPG123_OK
        || mpg123_getstate(handle_, MPG123_DEC_DELAY, &decoderDelay, &unused) != MPG123_OK || delay < 0 || padding < 0
        || decoderDelay < 0)
        return;
    skipStart_ = delay + decoderDelay;
    // The padding is at the encoder's end, which a file cut short does not reach.
    skipEnd_ = endsWithStream_ ? std::max<int64_t>(0, padding - decoderDelay) : 0;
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
    index_.clear();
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
    // The window moves on in steps, not at each frame: each move may wake the reader's
    // thread.
    const bool held = reader_->holds(offset, bytes);
    if (!held || offset < windowFrom_ || offset - windowFrom_ >= kWindowStep || ahead != windowAhead_) {
        reader_->readFrom(offset, ahead);
        windowFrom_ = offset;
        windowAhead_ = ahead;
    }
    if (held || reader_->holds(offset, bytes)) {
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
        const int64_t length = std::max<int64_t>(count->length - skipStart_ - skipEnd_, 1);
        lengthNews_ = exact_ && length != length_;
        length_ = length;
        exact_ = true;
    }
    index_.clear();  // in the library's stream, which starts at origin_
    for (const int64_t offset : count->offsets)
        if (offset >= origin_)
            index_.push_back(static_cast<off_t>(offset - origin_));
    indexStep_ = static_cast<off_t>(count->step);
    if (!index_.empty())
        mpg123_set_index(handle_, index_.data(), indexStep_, index_.size());
    counted_ = true;
    countedSize_ = count->sizeScanned;
    pastCount_ = false;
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
            return landed();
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

// After frames at another rate the library resamples, and its seeks land elsewhere than
// they say: it starts afresh on the file's first bytes, with the count's index. False
// while those bytes are on their way.
bool Decoder::restartLibrary()
{
    if (!bytesThere(origin_, static_cast<size_t>(openBytes_), openBytes_))
        return false;
    if (openLibrary() != rate_ || missed_) {
        lost_ = true;  // the same file no longer opens as it did: the rest counts as damaged
        return true;
    }
    if (!index_.empty())
        mpg123_set_index(handle_, index_.data(), indexStep_, index_.size());
    otherRateInRow_ = 0;
    refetch_ = true;
    cache_.clear();
    return true;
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
    if (otherRateInRow_ > 0 && !restartLibrary())
        return false;
    const int64_t frame = *pendingSeek_;
    // To the start by the start itself, then past the encoder's delay as it decodes: the
    // library's own seek there may land elsewhere in a damaged file.
    const int64_t target = frame == 0 ? 0 : frame + skipStart_;
    off_t at = 0;
    for (;;) {
        const int64_t from = std::min(seekOffset(target), seekFrom_);
        if (std::exchange(refetch_, false)) {
            reader_->restartAt(from, seekAhead_);
            windowFrom_ = from;
            windowAhead_ = seekAhead_;
            cache_.clear();
        }
        if (!bytesThere(from, kFrameBytes, seekAhead_))
            return false;
        missed_ = false;
        at = mpg123_seek(handle_, static_cast<off_t>(target), SEEK_SET);
        if (missed_ && missedAt_ < from)
            seekFrom_ = missedAt_;  // the library started before the window: from there
        else if (missed_ && seekAhead_ < kLongestSeekBytes)
            seekAhead_ *= 2;  // it read on past the window: a longer one
        else
            break;
    }
    // Where the library says it is when its seek failed; a library that cannot say has
    // lost its place, and the rest counts as damaged.
    if (at < 0 && frame != 0)
        at = mpg123_tell(handle_);
    lost_ = missed_ || at < 0;  // no frame to land on within that many bytes
    delayLeft_ = frame == 0 ? skipStart_ : 0;
    landed_ = frame == 0 ? 0 : std::clamp<int64_t>(at - skipStart_, 0, length_);
    outPos_ = landed_;
    padDropped_ = 0;
    pastCount_ = false;
    pendingSeek_.reset();
    return true;
}

// At the end of the frames known: a counted file that has grown since it was counted is
// counted again. True when the end is the end; false while the decoder finds out.
bool Decoder::endIsFinal()
{
    if (tagFits_ && outPos_ >= length_)
        return true;
    if (!tagFits_ && !countTaken_)
        return false;  // the count is on its way
    if (!look_) {
        look_ = reader_->looked();
        reader_->lookAtSize();
        return false;
    }
    if (reader_->looked() == *look_)
        return false;
    look_.reset();
    if (tagFits_) {
        // The frames end before the tag's count. Where the bytes it promised were all read
        // and nothing was skipped as damage on the way, the count was wrong: the length is
        // what played.
        if (!junkSeen_ && bytePos_ + kTagEndSlack >= tagEnd_ && outPos_ > 0) {
            lengthNews_ = length_ != outPos_;
            length_ = outPos_;
        }
        return true;
    }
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
    if (usedBytes_ >= decodedBytes_) {
        bool sizeLookedAt = false;
        if (exact_ && !tagFits_ && outPos_ >= length_ && !pastCount_) {
            // At the end of the frames counted: a file that has grown is counted again
            // first; else whatever frames still decode play on.
            if (!endIsFinal()) {
                r.waiting = true;
                return r;
            }
            pastCount_ = true;
            sizeLookedAt = true;
        }
        if (!bytesThere(bytePos_, kFrameBytes)) {
            r.waiting = true;
            return r;
        }
        const Read d = decodeNext(sizeLookedAt);
        if (d.end || d.waiting || !decoded_) {
            r.end = d.end;
            r.waiting = d.waiting;
            r.error = d.error;
            r.lengthChanged |= std::exchange(lengthNews_, false);
            return r;
        }
    }
    size_t frames = (decodedBytes_ - usedBytes_) / kBytesAFrame;
    if (delayLeft_ > 0) {
        // The encoder's delay, which a counted length leaves out.
        const size_t delay = std::min(frames, static_cast<size_t>(delayLeft_));
        usedBytes_ += delay * kBytesAFrame;
        delayLeft_ -= static_cast<int64_t>(delay);
        frames -= delay;
    }
    if (exact_ && outPos_ >= length_ && padDropped_ < skipEnd_) {
        // The encoder's padding, which a counted length leaves out.
        const size_t pad = std::min(frames, static_cast<size_t>(skipEnd_ - padDropped_));
        usedBytes_ += pad * kBytesAFrame;
        padDropped_ += static_cast<int64_t>(pad);
        frames -= pad;
    }
    r.frames = std::min(maxFrames, frames);
    if (exact_ && outPos_ < length_)
        r.frames = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(r.frames), length_ - outPos_));
    r.samples = reinterpret_cast<const float*>(decoded_ + usedBytes_);
    usedBytes_ += r.frames * kBytesAFrame;
    outPos_ += static_cast<int64_t>(r.frames);
    decodedUpTo_ = std::max(decodedUpTo_, outPos_);
    if (exact_ && outPos_ > length_) {
        // More sound than the length said: the length grows to what plays.
        length_ = outPos_;
        r.lengthChanged = true;
    }
    return r;
}

// Decodes the next MPEG frame into decoded_ (none: damage skipped, or the end, or waiting).
// sizeLookedAt: the file's size was looked at a moment ago, in this read, and it had not
// grown; an end found now is final without another look.
Decoder::Read Decoder::decodeNext(bool sizeLookedAt)
{
    Read r;
    decoded_ = nullptr;
    off_t frame = 0;
    unsigned char* audio = nullptr;
    size_t bytes = 0;
    missed_ = false;
    const int64_t before = bytePos_;
    int rc = mpg123_decode_frame(handle_, &frame, &audio, &bytes);
    if (rc == MPG123_NEW_FORMAT && bytes == 0 && !missed_)  // the format fixed at the open, announced
        rc = mpg123_decode_frame(handle_, &frame, &audio, &bytes);
    if (missed_) {
        // Read past the window after all: back to where decoding was, once the bytes are
        // there.
        pendingSeek_ = outPos_;
        r.waiting = true;
        return r;
    }
    if (rc == MPG123_DONE) {
        r.end = sizeLookedAt || endIsFinal();
        r.waiting = !r.end;
        if (r.end && exact_ && outPos_ < length_)
            r.error = EngineError::FileDamaged;  // the frames ran out before the length
        return r;
    }
    if ((rc != MPG123_OK && rc != MPG123_NEW_FORMAT) || bytes == 0) {
        // Damage: the decoder resyncs on the next call; a run of failures means the rest of
        // the file is gone (it shrank, or cannot be read).
        junkSeen_ = true;
        if (++errorsInRow_ >= kMaxErrorsInRow || mpg123_errcode(handle_) == MPG123_ERR_READER) {
            r.end = true;
            r.error = EngineError::FileDamaged;
        }
        return r;
    }
    mpg123_frameinfo2 info{};
    if (mpg123_info2(handle_, &info) == MPG123_OK) {
        if (info.rate != rate_) {
            // A frame at another rate, which the library would resample to the rate fixed
            // at the open: junk in damage that passed for a frame is left out; a run of
            // them is another stream joined on, in which the library seeks in time that
            // grows with the target. The file plays up to it and ends there, damaged.
            junkSeen_ = true;
            if (++otherRateInRow_ >= kOtherRateRun) {
                r.end = true;
                r.error = EngineError::FileDamaged;
            }
            return r;
        }
        otherRateInRow_ = 0;
        // Bytes read for it beyond its own size were skipped as damage.
        if (bytePos_ - before > info.framesize + 4 + kJunkSlack)
            junkSeen_ = true;
    }
    errorsInRow_ = 0;
    clipToFullScale(audio, bytes);
    decoded_ = audio;
    decodedBytes_ = bytes;
    usedBytes_ = 0;
    return r;
}

void Decoder::waitForNews(uint64_t seen) const
{
    if (reader_)
        reader_->waitForNews(seen, kNewsWait);
}

}  // namespace engine

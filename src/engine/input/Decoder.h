#pragma once

#include "engine/error/EngineError.h"
#include "engine/input/FileReader.h"
#include "engine/input/TrackTags.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

struct mpg123_handle_struct;

namespace engine {

// One libmpg123 handle, always giving interleaved float stereo at the file's own rate
// (mono files on both channels). Tags (ID3v1, ID3v2, APE) and leading junk are skipped by
// the library. Owned by one thread.
//
// The file is read by a FileReader on a thread of its own; the library reads from the bytes
// that thread has fetched. A Decoder that waits for data (the default, for tools and tests)
// blocks while the file is slow. One that never waits answers every call at once: the open
// goes on in advance(), and read() says when the bytes it needs are not there yet.
class Decoder {
public:
    enum class Waits { ForData, Never };
    // onNews: called on the reader's thread when bytes or a count of the frames arrive.
    explicit Decoder(Waits waits = Waits::ForData, std::function<void()> onNews = {});
    ~Decoder();
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // Opens the file and finds its exact length: from the Xing/Info header where the file
    // holds what that header promises and the library takes that header's counts, else by
    // a count of every frame (a download cut short, a header that lies, streams of
    // different kinds joined), less the encoder's delay and padding a LAME header gives.
    // On failure nothing is open. A Decoder that never waits only starts the open here
    // (the result is None).
    EngineError open(const std::string& path);

    enum class Opening {
        Waiting,   // the file's first bytes have not come yet
        Playable,  // open; the length is an estimate until the frames are counted
        Done,      // open, with the exact length
        Failed,    // openError() says why
    };
    // Carries the open on as far as what has arrived allows.
    Opening advance();
    EngineError openError() const { return openError_; }

    void close();
    bool isOpen() const { return rate_ > 0; }

    long rate() const { return rate_; }  // frames per second; 0 when closed
    int64_t lengthFrames() const { return length_; }
    // The open file's ID3 tags, read from this handle (no second pass over the file).
    TrackTags tags() const;

    // The furthest frame a seek is held to: the length once it is exact; until then none
    // (the count of the frames holds the seek to the length it finds).
    int64_t seekLimit() const { return exact_ ? length_ : INT64_MAX; }

    // True while the bytes the decoder needs have been asked for and not come for a while:
    // the file has stopped answering.
    bool stalled() const;
    // True while bytes the decoder needs have been asked for and have not come yet.
    bool waiting() const { return bytesAskedAt_.has_value(); }

    struct Read {
        const float* samples = nullptr;  // 2 floats a frame, in the decoder's own buffer
        size_t frames = 0;
        bool end = false;                       // no more frames follow
        bool lengthChanged = false;             // lengthFrames() is new (counted, or the file grew)
        bool waiting = false;                   // no frames yet: the bytes or a count are on their way
        EngineError error = EngineError::None;  // why it ended early, if it did
    };
    // The next frames, at most maxFrames of them: the rest of the MPEG frame decoded last,
    // or the next one; samples within full scale. The samples stay valid until the next
    // call. No frames and no end: damage was skipped, and the next call goes on (one call
    // searches at most the resync limit of input), or the decoder is waiting.
    // A file that has grown since its frames were counted is counted again at the end of
    // the frames known, and decoding goes on into the new ones. Decoding never stops at the
    // length: frames past it make it grow (lengthChanged); a header's count that the whole
    // file, read without damage, shows to be too long shrinks to what played. An end
    // before the exact length comes with FileDamaged. A run of frames at another rate than
    // the open's ends the file, damaged.
    Read read(size_t maxFrames);

    // Moves to a frame, held to [0, seekLimit()]; returns the frame it lands on, in the
    // same range (a Decoder that never waits: landed()). A seek into the part of the file not read yet waits for the count of the
    // frames (a Decoder that never waits goes on with it in read()).
    int64_t seek(int64_t frame);
    // Carries a seek not done yet on as far as what has arrived allows; true once it is
    // done (or none was asked for), and landed() is then where it landed.
    bool land();
    bool seeking() const { return pendingSeek_.has_value(); }
    // Where the last seek landed; while it has not yet, where it goes, held to the length
    // known so far.
    int64_t landed() const { return pendingSeek_ ? std::min(*pendingSeek_, length_) : landed_; }

private:
    using Clock = std::chrono::steady_clock;

    // The library's reads, from the reader's window.
    static ssize_t readBytes(void* self, void* to, size_t bytes);
    [[gnu::noinline]] ssize_t readUncached(void* to, size_t bytes);
    static off_t seekBytes(void* self, off_t offset, int whence);

    Opening openHandle();
    long openLibrary();
    bool libraryTookTag(int64_t tagFrames) const;
    void trimEncoderPadding();
    bool restartLibrary();
    Read readNow(size_t maxFrames);
    Read decodeNext(bool sizeLookedAt);
    bool trySeek();
    int64_t seekOffset(int64_t frame) const;
    int64_t reachable() const;
    void takeCount();
    void askCount();
    void waitForCount();
    bool endIsFinal();
    bool bytesThere(int64_t offset, size_t bytes, int64_t ahead = FileReader::kAheadBytes);
    void waitForNews(uint64_t seen) const;

    const Waits waits_;
    const std::function<void()> onNews_;
    mpg123_handle_struct* handle_ = nullptr;
    std::unique_ptr<FileReader> reader_;
    std::string path_;  // the file opened last, which its tags name
    Opening opening_ = Opening::Failed;
    EngineError openError_ = EngineError::None;
    bool tagFits_ = false;
    long rate_ = 0;
    int64_t length_ = 0;
    bool exact_ = false;           // length_ is the header's (kept) or the frames' count
    int64_t tagEnd_ = 0;           // where the bytes a trusted stream tag promises end
    bool endsWithStream_ = false;  // it ends where its stream tag's byte count says
    // The encoder's delay and padding, in frames, where the library does not trim them:
    // frame 0 is the library's skipStart_ (the first skipStart_ frames from its start are
    // left out), and skipEnd_ frames past the counted length are left out.
    int64_t skipStart_ = 0;
    int64_t skipEnd_ = 0;
    int64_t delayLeft_ = 0;   // of the delay, still to be left out
    int64_t padDropped_ = 0;  // of the padding, left out so far
    bool pastCount_ = false;  // decoding on past the frames counted, the file not grown
    bool junkSeen_ = false;   // bytes were skipped as damage since the open

    // Where the library's stream starts in the file: after a leading tag too large to be
    // read whole (the library reads a tag in one piece), else at its start.
    int64_t origin_ = 0;
    int64_t bytePos_ = 0;               // where the library reads next in the file
    std::vector<unsigned char> cache_;  // the file's bytes from cacheAt_ on, copied from the window
    int64_t cacheAt_ = 0;
    int64_t windowFrom_ = -1;  // where the reader's window was last asked to start, and its length
    int64_t windowAhead_ = 0;
    bool missed_ = false;  // the library asked for bytes not fetched yet
    int64_t missedAt_ = 0;

    int64_t countReach_ = -1;  // how far the count had read when last looked at
    bool countAsked_ = false;
    bool countTaken_ = false;
    bool counted_ = false;      // the seek index covers the whole file
    int64_t countedSize_ = 0;   // the file's size when its frames were counted
    std::vector<off_t> index_;  // the count's seek index, and its step in MPEG frames
    off_t indexStep_ = 0;
    int64_t openBytes_ = 0;         // the file's first bytes, which an open of the library reads
    bool lengthNews_ = false;       // for the next read()
    std::optional<unsigned> look_;  // a look at the file's size asked for, at this count of looks

    std::optional<int64_t> pendingSeek_;
    int64_t seekAhead_ = FileReader::kAheadBytes;
    int64_t seekFrom_ = INT64_MAX;  // where the library was seen to start reading for it
    bool refetch_ = false;          // the seek fetches its bytes anew (the file may have changed)
    int64_t landed_ = 0;
    bool lost_ = false;        // a seek found no frame where it went: the rest counts as damaged
    int64_t outPos_ = 0;       // the frame read() hands out next
    int64_t decodedUpTo_ = 0;  // frames decoded so far: the library's own index reaches them

    std::optional<Clock::time_point> bytesAskedAt_;  // while waiting for bytes

    int errorsInRow_ = 0;
    int otherRateInRow_ = 0;                  // frames at another rate than the open's
    const unsigned char* decoded_ = nullptr;  // the MPEG frame decoded last
    size_t decodedBytes_ = 0;
    size_t usedBytes_ = 0;  // of it, handed out already
};

}  // namespace engine

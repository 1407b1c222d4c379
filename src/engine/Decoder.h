#pragma once

#include "engine/EngineError.h"
#include "engine/TrackTags.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct mpg123_handle_struct;

namespace engine {

// One libmpg123 handle, always giving interleaved float stereo at the file's own rate
// (mono files on both channels). Tags (ID3v1, ID3v2, APE) and leading junk are skipped by
// the library. Owned by one thread.
class Decoder {
public:
    Decoder();
    ~Decoder();
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // Opens the file and finds its exact length: from the Xing/Info header where the file
    // holds what that header promises, else by a scan of every frame header (a download cut
    // short, a header that lies, streams of different kinds joined). On failure nothing is
    // open.
    EngineError open(const std::string& path);
    void close();
    bool isOpen() const { return rate_ > 0; }

    long rate() const { return rate_; }  // frames per second; 0 when closed
    int64_t lengthFrames() const { return length_; }
    // The open file's ID3 tags, read from this handle (no second pass over the file).
    TrackTags tags() const;

    struct Read {
        const float* samples = nullptr;  // 2 floats a frame, in the decoder's own buffer
        size_t frames = 0;
        bool end = false;                       // no more frames follow
        bool lengthChanged = false;             // the file grew: lengthFrames() is new
        EngineError error = EngineError::None;  // why it ended early, if it did
    };
    // The next frames, at most maxFrames of them: the rest of the MPEG frame decoded last,
    // or the next one; samples within full scale. The samples stay valid until the next
    // call. No frames and no end: damage was skipped, and the next call goes on (one call
    // searches at most the resync limit of input).
    // A file that has grown since it was measured is measured again at the end of the
    // frames known, and decoding goes on into the new ones.
    Read read(size_t maxFrames);

    // Moves to a frame, held to [0, lengthFrames()]; returns the frame it landed on, in
    // the same range.
    int64_t seek(int64_t frame);

private:
    bool measuredAgain();

    mpg123_handle_struct* handle_ = nullptr;
    long rate_ = 0;
    int64_t length_ = 0;
    std::string path_;
    int64_t measuredSize_ = 0;  // the file's size when its length was last found
    bool scanned_ = false;      // the length is the frames counted, not the header's
    int errorsInRow_ = 0;
    const unsigned char* decoded_ = nullptr;  // the MPEG frame decoded last
    size_t decodedBytes_ = 0;
    size_t usedBytes_ = 0;  // of it, handed out already
};

}  // namespace engine

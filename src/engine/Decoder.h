#pragma once

#include "engine/EngineError.h"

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

    // Opens the file and finds its exact length: from the Xing/LAME/VBRI header, or by a
    // scan of the frame headers when there is none. On failure nothing is open.
    EngineError open(const std::string& path);
    void close();
    bool isOpen() const { return rate_ > 0; }

    long rate() const { return rate_; }  // frames per second; 0 when closed
    int64_t lengthFrames() const { return length_; }

    struct Read {
        const float* samples = nullptr;  // 2 floats a frame, in the decoder's own buffer
        size_t frames = 0;
        bool end = false;                       // no more frames follow
        EngineError error = EngineError::None;  // why it ended early, if it did
    };
    // The next frames, at most maxFrames of them: the rest of the MPEG frame decoded last,
    // or the next one. The samples stay valid until the next call.
    Read read(size_t maxFrames);

    // Moves to a frame (clamped to the file); returns the frame it landed on.
    int64_t seek(int64_t frame);

private:
    mpg123_handle_struct* handle_ = nullptr;
    long rate_ = 0;
    int64_t length_ = 0;
    int errorsInRow_ = 0;
    const unsigned char* decoded_ = nullptr;  // the MPEG frame decoded last
    size_t decodedBytes_ = 0;
    size_t usedBytes_ = 0;  // of it, handed out already
};

}  // namespace engine

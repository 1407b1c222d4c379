#pragma once

#include "engine/error/EngineError.h"
#include "engine/input/FrameCount.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

// One file read on a thread of its own, so that a file that stops answering (a network
// share gone quiet) holds up that thread and nothing else. The thread opens and checks the
// file, keeps a window of its bytes ahead of where the owner reads, and counts the file's
// frames when asked. A share may stop answering for one part of a file only: while the
// thread is held in a read there, what the owner asks for meanwhile (a window elsewhere,
// the same bytes fetched again, a look at the size) is taken by a fresh reader thread, and
// the held one is left to end when its read returns (a few at most are left so); a count
// runs on a thread of its own, or at once from the window where it holds all of the file.
//
// Every call is the owner's, from one thread, and none of them waits for the file: each
// answers from what the reader thread has fetched already. onNews is called (on the reader
// thread) whenever something the owner may be waiting for has arrived.
//
// The destructor does not wait either: a reader thread held in a read ends by itself once
// the read returns.
class FileReader {
public:
    FileReader(const std::string& path, std::function<void()> onNews);
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    struct Checked {
        EngineError error = EngineError::None;  // why it cannot be read, if it cannot
        int64_t size = 0;                       // bytes
        bool tagFits = false;                   // its stream tag keeps its promise (StreamTag.h)
        int64_t leadingTagBytes = 0;            // of an ID3v2 tag at its start
        int64_t tagFrames = 0;                  // the MPEG frames its stream tag counts, where it fits
        int64_t tagEnd = 0;                     // the file offset where those frames end
        bool tagBytesFit = false;               // it ends where its stream tag's byte count says
    };
    // Nothing until the file was opened and looked at.
    std::optional<Checked> checked() const;

    // The owner reads on from `offset`: the window moves there and fills `ahead` bytes
    // ahead of it. 256 KiB is 6.5 s of a 320 kbit/s stream, more than the stall limit; each
    // byte of the window stays resident.
    static constexpr int64_t kAheadBytes = 1 << 18;
    void readFrom(int64_t offset, int64_t ahead = kAheadBytes);
    // The same, and what the window holds is fetched again (the file may have changed),
    // unless it holds all of the file, read to its end a moment ago.
    void restartAt(int64_t offset, int64_t ahead = kAheadBytes);
    // Whether the bytes [offset, offset + bytes) are there, or the file ends before them.
    bool holds(int64_t offset, size_t bytes) const;
    // Copies what is there from offset on, at most `bytes`; fewer at the end of the file,
    // none when the window does not reach offset.
    size_t copy(int64_t offset, void* to, size_t bytes) const;
    // The file's size as last looked at.
    int64_t size() const;

    // Counts every frame (again, if the file has grown since the last count); the result
    // comes in scanned(). ignoreTag: the length is the frames', not the stream tag's.
    void scan(bool ignoreTag);
    std::optional<FrameScan> scanned() const;
    // How far into the file the count has read; it moves on while the count is not held.
    int64_t scanReach() const;

    // Looks whether the file has grown; looked() counts the looks done.
    void lookAtSize();
    unsigned looked() const;

    // Counts the news so far. For owners that may block: waits until there is news after
    // `seen` (a count taken before looking), or timeout.
    uint64_t news() const;
    void waitForNews(uint64_t seen, std::chrono::milliseconds timeout) const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace engine

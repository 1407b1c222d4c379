#include "engine/input/FileReader.h"

#include "engine/input/FrameCount.h"
#include "engine/input/StreamTag.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace engine {

namespace {

constexpr size_t kReadBytes = 65536;       // one read of the file
constexpr int64_t kBehindBytes = 1 << 18;  // kept behind it (a decoder steps back a little)
// The file's last bytes, fetched with the checks: the decoder looks there for an ID3v1 tag
// when it opens a file.
constexpr size_t kTailBytes = 4096;
// A window that holds all of the file, read to its end less than this long ago, is the
// file as it is for a seek: the seek reads nothing again (a file is not cut short or
// rewritten faster than anyone seeks in it). A look at the size always asks the file, for
// a download may have grown the moment after.
constexpr auto kFreshWhole = std::chrono::milliseconds(50);
// How often a reader whose owner reads on looks whether its file was cut short (each look
// is a wake-up of its thread while the file plays).
constexpr auto kSizeLooks = std::chrono::seconds(1);
// Readers of one file left held in a call to the file at most: a read held by the file (a
// share that stopped answering for part of it) holds its thread, and a fresh reader takes
// the work that comes meanwhile, while fewer than this many are held.
constexpr unsigned kMostHeld = 3;

}  // namespace

// Shared by the owner and the reader threads, which outlive the owner when a read holds them.
//
// One reader thread serves the owner at a time: the one of the current generation. When
// work comes that the reader's call to the file does not serve (the window moved, the size
// is to be looked at) while the file holds that call, the reader is left to end when its
// call returns, and a fresh one of the next generation takes over.
struct FileReader::State {
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    const std::string path;
    std::function<void()> onNews;  // cleared when the owner leaves
    bool left = false;             // the owner has gone: the thread ends

    std::optional<Checked> checked;
    int fd = -1;  // the reader threads', closed with the state
    int64_t size = 0;
    unsigned generation = 0;  // of the reader that serves the owner
    bool busy = false;        // it is inside a call to the file (which may not return)
    bool asleep = false;      // it sleeps until there is work or the owner reads on
    unsigned held = 0;        // readers left behind, still inside a call to the file

    // The window: the file's bytes [base, base + bytes.size()); atEnd once it reaches the end.
    int64_t base = 0;
    std::vector<unsigned char> bytes;
    bool atEnd = false;
    std::chrono::steady_clock::time_point wholeReadAt;  // when a read last found the file end where the window does
    int64_t wanted = 0;                                 // where the owner reads
    bool restart = false;                               // the window starts again at wanted, whatever it holds
    int64_t ahead = FileReader::kAheadBytes;

    bool scanWanted = false;
    bool scanIgnoresTag = false;
    std::optional<FrameScan> scan;
    std::atomic<int64_t> scanReach{0};  // how far the count has read
    bool lookWanted = false;
    unsigned looks = 0;
    uint64_t news = 0;

    // The file's last bytes as they were when it was checked: [tailAt, tailAt + tail.size()).
    int64_t tailAt = 0;
    std::vector<unsigned char> tail;

    explicit State(std::string p) : path(std::move(p)) {}
    ~State()
    {
        if (fd >= 0)
            ::close(fd);
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // The bytes at offset, at most `bytes` of them, from the window or the tail.
    std::pair<const unsigned char*, size_t> at(int64_t offset, size_t count) const
    {
        if (offset >= base && (offset < windowEnd() || (offset == windowEnd() && atEnd))) {
            const size_t from = static_cast<size_t>(offset - base);
            return {bytes.data() + from, std::min(count, bytes.size() - from)};
        }
        const int64_t tailEnd = tailAt + static_cast<int64_t>(tail.size());
        if (!tail.empty() && offset >= tailAt && offset <= tailEnd) {
            const size_t from = static_cast<size_t>(offset - tailAt);
            return {tail.data() + from, std::min(count, tail.size() - from)};
        }
        return {nullptr, 0};
    }

    int64_t windowEnd() const { return base + static_cast<int64_t>(bytes.size()); }
    bool outside() const { return restart || wanted < base || wanted > windowEnd(); }
    bool fetchDue() const { return outside() || (!atEnd && windowEnd() < wanted + ahead); }
    // All of the file, as it was last looked at, is in the window.
    bool wholeInWindow() const { return base == 0 && atEnd && size > 0 && windowEnd() == size; }
    bool freshWhole() const { return wholeInWindow() && std::chrono::steady_clock::now() - wholeReadAt < kFreshWhole; }
    bool workDue() const { return left || fetchDue() || lookWanted || scanWanted; }
    // Work the reader's call to the file does not serve.
    bool otherWork() const { return outside() || lookWanted; }

    // Called with the lock held.
    void tell()
    {
        ++news;
        changed.notify_all();
        if (onNews)
            onNews();
    }
};

namespace {

using State = FileReader::State;

// Opens the file without blocking on a FIFO, and keeps only regular files: a FIFO or a
// device never ends and cannot be sought.
FileReader::Checked check(State& s)
{
    const int fd = ::open(s.path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {errno == ENOENT || errno == ENOTDIR ? EngineError::FileNotFound
                : errno == EISDIR                   ? EngineError::NotAFile
                                                    : EngineError::FileUnreadable};
    struct stat st {};
    EngineError error = EngineError::None;
    char byte;
    if (::fstat(fd, &st) != 0)
        error = EngineError::FileUnreadable;
    else if (!S_ISREG(st.st_mode))
        error = EngineError::NotAFile;
    else if (st.st_size == 0)
        error = EngineError::EmptyFile;
    else if (::fcntl(fd, F_SETFL, 0) != 0 || ::pread(fd, &byte, 1, 0) != 1)
        error = EngineError::FileUnreadable;
    if (error != EngineError::None) {
        ::close(fd);
        return {error};
    }
    s.fd = fd;
    const int64_t size = st.st_size;
    std::vector<unsigned char> tail(static_cast<size_t>(std::min<int64_t>(size, kTailBytes)));
    const ssize_t got =
        ::pread(fd, tail.data(), tail.size(), static_cast<off_t>(size - static_cast<int64_t>(tail.size())));
    tail.resize(got > 0 ? static_cast<size_t>(got) : 0);
    s.tailAt = size - static_cast<int64_t>(tail.size());
    std::lock_guard lock(s.mutex);
    s.tail = std::move(tail);
    FileReader::Checked checked{EngineError::None, static_cast<int64_t>(st.st_size)};
    checked.leadingTagBytes = leadingTagBytes(fd);
    if (const std::optional<StreamTag> tag = streamTagOf(fd)) {
        checked.tagFits = tag->trusted;
        checked.tagFrames = tag->trusted ? tag->frames : 0;
        checked.tagEnd = tag->trusted ? tag->end : 0;
        checked.tagBytesFit = tag->bytesFit;
    }
    return checked;
}

// Makes a call to the file for the reader of generation `me`, with the lock let go and the
// reader marked busy (a share that stopped answering holds the thread inside the call).
template <class Call> auto callFile(State& s, unsigned me, std::unique_lock<std::mutex>& lock, Call call)
{
    s.busy = true;
    lock.unlock();
    auto result = call();
    lock.lock();
    if (s.generation == me)
        s.busy = false;
    else
        --s.held;  // left behind meanwhile
    return result;
}

// The file's size as it is now; none when the file does not say.
std::optional<int64_t> sizeNow(State& s, unsigned me, std::unique_lock<std::mutex>& lock)
{
    struct stat st {};
    if (!callFile(s, me, lock, [&] { return ::fstat(s.fd, &st) == 0; }))
        return std::nullopt;
    return st.st_size;
}

// Appends the next bytes of the file to the window (the lock is held, and let go while
// the file is read).
void fetch(State& s, unsigned me, std::unique_lock<std::mutex>& lock, std::vector<unsigned char>& chunk)
{
    if (s.outside()) {  // the owner went elsewhere
        s.restart = false;
        s.base = s.wanted;
        s.bytes.clear();
        s.atEnd = false;
    } else if (s.wanted - s.base > 2 * kBehindBytes) {
        const int64_t drop = s.wanted - kBehindBytes - s.base;
        s.bytes.erase(s.bytes.begin(), s.bytes.begin() + drop);
        s.base += drop;
    }
    // Into the reader's own buffer, sized to what is left of the file as last looked at and
    // a byte more, which shows whether it still ends there. A read cut short is tried again
    // at once: one that returns nothing is at the end.
    const int64_t at = s.windowEnd();
    const size_t want = static_cast<size_t>(std::clamp<int64_t>(s.size - at + 1, 1, kReadBytes));
    chunk.resize(want);
    const ssize_t got = callFile(s, me, lock, [&] {
        size_t done = 0;
        for (;;) {
            const ssize_t n = ::pread(s.fd, chunk.data() + done, want - done, static_cast<off_t>(at) + done);
            if (n <= 0)
                return done > 0 ? static_cast<ssize_t>(done) : n;
            done += static_cast<size_t>(n);
            if (done == want)
                return static_cast<ssize_t>(done);
        }
    });
    if (s.generation != me || s.outside() || s.windowEnd() != at)
        return;  // left behind, the window started anew, or the file was cut short meanwhile
    if (got <= 0) {
        s.atEnd = true;  // the end, or a read error: the decoder ends there
        if (got == 0 && s.wholeInWindow())
            s.wholeReadAt = std::chrono::steady_clock::now();
    } else {
        s.bytes.insert(s.bytes.end(), chunk.begin(), chunk.begin() + got);
        s.size = std::max(s.size, s.windowEnd());
        s.atEnd = static_cast<size_t>(got) < want;  // it ended there a moment ago
        if (s.wholeInWindow())
            s.wholeReadAt = std::chrono::steady_clock::now();
    }
    s.tell();
}

void lookAtSize(State& s, unsigned me, std::unique_lock<std::mutex>& lock)
{
    s.lookWanted = false;
    const std::optional<int64_t> size = sizeNow(s, me, lock);
    if (s.generation != me) {
        s.lookWanted = true;  // left behind: the fresh reader looks again
        s.changed.notify_all();
        return;
    }
    if (size && *size > s.size) {
        s.size = *size;
        s.atEnd = false;  // the window goes on into the new bytes
    }
    ++s.looks;
    s.tell();
}

// A file cut short after its bytes were fetched (a copy broken off, a file truncated)
// ends where it ends now: the window lets go of what the file no longer holds.
void noticeShrinking(State& s, unsigned me, std::unique_lock<std::mutex>& lock)
{
    const std::optional<int64_t> now = sizeNow(s, me, lock);
    if (!now || *now >= s.windowEnd() || s.left || s.generation != me)
        return;
    const int64_t size = std::max<int64_t>(*now, s.base);
    s.bytes.resize(static_cast<size_t>(size - s.base));
    s.atEnd = true;
    s.size = *now;
    s.tail.clear();
    s.tell();
}

// Counts the frames on a thread of its own, over a second descriptor of the file (which
// stays open for the count however the readers end), so the window goes on filling
// meanwhile: the decoder plays on while a long file is counted.
void scan(const std::shared_ptr<State>& state)
{
    State& s = *state;
    s.scanWanted = false;
    const bool ignoreTag = s.scanIgnoresTag;
    const int fd = ::dup(s.fd);
    if (fd < 0) {
        s.scan = FrameScan{};
        s.tell();
        return;
    }
    std::thread([state, fd, ignoreTag] {
        std::optional<FrameScan> counted = countFrames(fd, ignoreTag, state->scanReach);
        ::close(fd);
        std::lock_guard lock(state->mutex);
        state->scan = counted ? std::move(counted) : FrameScan{};
        state->tell();
    }).detach();
}

// The work of the reader of generation `me`, until the owner leaves or the reader is left
// behind.
void serveFile(const std::shared_ptr<State>& state, std::unique_lock<std::mutex>& lock, unsigned me)
{
    State& s = *state;
    int64_t sizeLookedAt = -1;         // where the owner read at the last look at the size
    bool looking = false;              // the size is looked at after each kSizeLooks
    std::vector<unsigned char> chunk;  // this reader's reads of the file
    while (s.fd >= 0 && s.generation == me && !s.left) {
        // While the owner reads on (and only then), the size is looked at now and then. The
        // looks go on at their own pace while it reads: only a whole stretch without a read
        // makes the reader sleep, so the owner's reads need not wake it.
        if (looking && !s.changed.wait_for(lock, kSizeLooks, [&] { return s.workDue(); })) {
            looking = s.wanted != sizeLookedAt;
            if (looking) {
                sizeLookedAt = s.wanted;
                noticeShrinking(s, me, lock);
            }
            continue;
        }
        if (!looking) {
            s.asleep = true;  // readFrom() wakes the reader when the owner reads on
            s.changed.wait(lock, [&] { return s.workDue() || s.wanted != sizeLookedAt; });
            s.asleep = false;
            looking = s.wanted != sizeLookedAt;
        }
        if (s.left)
            break;
        if (s.fetchDue())
            fetch(s, me, lock, chunk);
        else if (s.lookWanted)
            lookAtSize(s, me, lock);
        else if (s.scanWanted)
            scan(state);
    }
}

void readFile(const std::shared_ptr<State>& state)
{
    State& s = *state;
    std::unique_lock lock(s.mutex);
    const FileReader::Checked checked = callFile(s, 0, lock, [&] { return check(s); });  // held as any read may be
    s.checked = checked;
    s.size = checked.size;
    if (s.fd < 0 || !s.fetchDue())
        s.tell();  // else the first read, which follows at once, tells of both
    serveFile(state, lock, 0);
}

// Work for the reader has come: it wakes the reader. A reader held in a call to the file
// that the work does not wait for is left behind, and a fresh reader takes the work, while
// fewer than kMostHeld are left held.
void serve(const std::shared_ptr<State>& state)
{
    State& s = *state;
    s.changed.notify_all();
    if (s.scanWanted && s.checked && s.fd >= 0)
        scan(state);  // on a thread of its own at once: a held read does not hold it up
    if (!s.checked || s.fd < 0 || !s.busy || !s.otherWork() || s.held >= kMostHeld)
        return;
    ++s.held;
    s.busy = false;
    const unsigned me = ++s.generation;
    std::thread([state, me] {
        std::unique_lock lock(state->mutex);
        serveFile(state, lock, me);
    }).detach();
}

}  // namespace

FileReader::FileReader(const std::string& path, std::function<void()> onNews) : state_(std::make_shared<State>(path))
{
    state_->onNews = std::move(onNews);
    std::thread([state = state_] { readFile(state); }).detach();
}

FileReader::~FileReader()
{
    std::lock_guard lock(state_->mutex);
    state_->left = true;
    state_->onNews = nullptr;
    state_->changed.notify_all();
}

std::optional<FileReader::Checked> FileReader::checked() const
{
    std::lock_guard lock(state_->mutex);
    return state_->checked;
}

void FileReader::readFrom(int64_t offset, int64_t ahead)
{
    std::lock_guard lock(state_->mutex);
    if (state_->wanted == offset && state_->ahead == ahead)
        return;
    state_->wanted = offset;
    state_->ahead = ahead;
    if (state_->fetchDue())
        serve(state_);
    else if (state_->asleep)
        state_->changed.notify_all();
}

void FileReader::restartAt(int64_t offset, int64_t ahead)
{
    {
        std::lock_guard lock(state_->mutex);
        if (!state_->freshWhole()) {
            state_->wanted = offset;
            state_->ahead = ahead;
            state_->restart = true;
            serve(state_);
            return;
        }
    }
    readFrom(offset, ahead);  // the window holds the file as it is
}

bool FileReader::holds(int64_t offset, size_t bytes) const
{
    const State& s = *state_;
    std::lock_guard lock(s.mutex);
    if (s.restart)
        return false;
    if (offset >= s.base && (offset + static_cast<int64_t>(bytes) <= s.windowEnd() || s.atEnd))
        return true;  // there, or the file ends before (reads past its end find nothing)
    const int64_t tailEnd = s.tailAt + static_cast<int64_t>(s.tail.size());
    return !s.tail.empty() && offset >= s.tailAt && offset + static_cast<int64_t>(bytes) <= tailEnd;
}

size_t FileReader::copy(int64_t offset, void* to, size_t bytes) const
{
    const State& s = *state_;
    std::lock_guard lock(s.mutex);
    const auto [from, n] = s.at(offset, bytes);
    std::copy_n(from, n, static_cast<unsigned char*>(to));
    return n;
}

int64_t FileReader::size() const
{
    std::lock_guard lock(state_->mutex);
    return state_->size;
}

// A file whose bytes are all in the window is counted from them at once, here: that reads
// nothing of the file, and a window's quarter megabyte is counted within milliseconds.
void FileReader::scan(bool ignoreTag)
{
    std::lock_guard lock(state_->mutex);
    State& s = *state_;
    if (s.wholeInWindow() && !s.restart) {
        std::optional<FrameScan> counted = countFrames(s.bytes.data(), s.bytes.size(), ignoreTag);
        s.scanReach.store(static_cast<int64_t>(s.bytes.size()));
        s.scan = counted ? std::move(counted) : FrameScan{};
        ++s.news;  // the owner's own news: the reader's thread is not woken for it
        if (s.onNews)
            s.onNews();
        return;
    }
    s.scanWanted = true;
    s.scanIgnoresTag = ignoreTag;
    s.scan.reset();
    s.scanReach.store(0);
    serve(state_);
}

std::optional<FrameScan> FileReader::scanned() const
{
    std::lock_guard lock(state_->mutex);
    return state_->scan;
}

int64_t FileReader::scanReach() const
{
    return state_->scanReach.load();
}

void FileReader::lookAtSize()
{
    std::lock_guard lock(state_->mutex);
    state_->lookWanted = true;
    serve(state_);
}

unsigned FileReader::looked() const
{
    std::lock_guard lock(state_->mutex);
    return state_->looks;
}

uint64_t FileReader::news() const
{
    std::lock_guard lock(state_->mutex);
    return state_->news;
}

void FileReader::waitForNews(uint64_t seen, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(state_->mutex);
    state_->changed.wait_for(lock, timeout, [&] { return state_->news != seen; });
}

}  // namespace engine

#include "engine/output/SilentSink.h"

#include <algorithm>

namespace engine {

namespace {
constexpr double kBufferSeconds = 0.25;  // as much as a sound-server stream holds
// Taken in rounds of this much, as a sound-server stream asks for them.
constexpr double kRequestSeconds = 0.1;
constexpr size_t kUnpacedChunk = 1 << 16;
}  // namespace

SilentSink::SilentSink(long rate, bool paced) : rate_(rate), paced_(paced), last_(Clock::now()) {}

void SilentSink::advance()
{
    const auto now = Clock::now();
    if (!paused_) {
        const double elapsed = std::chrono::duration<double>(now - last_).count();
        consumed_ = std::min(static_cast<double>(written_), consumed_ + elapsed * rate_);
    }
    last_ = now;
}

size_t SilentSink::writableFrames()
{
    if (!paced_)
        return kUnpacedChunk;
    advance();
    const double held = written_ - consumed_;
    const double room = kBufferSeconds * rate_ - held;
    return room > 0 ? static_cast<size_t>(room) : 0;
}

void SilentSink::write(const float*, size_t frames, StereoGain)
{
    advance();
    draining_ = false;
    written_ += static_cast<int64_t>(frames);
    if (!paced_)
        consumed_ = static_cast<double>(written_);
}

std::optional<double> SilentSink::delayFrames()
{
    advance();
    return written_ - consumed_;
}

bool SilentSink::running()
{
    advance();
    return !paused_ && consumed_ < written_;
}

void SilentSink::setPaused(bool paused)
{
    advance();
    paused_ = paused;
}

// Until a request's worth of the buffer is free, or, once drained, until it is empty.
std::chrono::nanoseconds SilentSink::nextRoundWithin()
{
    if (!paced_)
        return std::chrono::nanoseconds(0);
    advance();
    const double held = written_ - consumed_;
    const double wanted = draining_ ? 0.0 : (kBufferSeconds - kRequestSeconds) * rate_;
    const double seconds = std::max(held - wanted, 0.0) / rate_;
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(seconds));
}

void SilentSink::flush()
{
    advance();
    draining_ = false;
    written_ = 0;
    consumed_ = 0;
}

}  // namespace engine

#include "media/MediaEngine.h"

#include <QFile>

namespace media {

namespace {

// How long load() may wait for the file to be opened. Opening takes a few milliseconds;
// a header scan of an hour-long VBR file without a Xing header about a quarter of a second.
constexpr auto kOpenWait = std::chrono::seconds(3);

}  // namespace

MediaEngine::MediaEngine() = default;

MediaEngine::MediaEngine(engine::EngineOptions options) : engine_(std::move(options)) {}

// The engine's destructor stops the sound and joins its thread.
MediaEngine::~MediaEngine() = default;

void MediaEngine::load(const QString& path)
{
    engine_.open(QFile::encodeName(path).toStdString());
    // The player reads the duration right after this.
    engine_.sync(kOpenWait);
}

// clang-format off
void MediaEngine::stop() { engine_.stop(); }
void MediaEngine::play() { engine_.play(); }
void MediaEngine::pause() { engine_.pause(); }
double MediaEngine::duration() const { return engine_.duration(); }
double MediaEngine::position() const { return engine_.position(); }
void MediaEngine::seek(double seconds) { engine_.seek(seconds); }
void MediaEngine::setBalance(int32_t balance) { engine_.setBalance(balance); }
void MediaEngine::setMute(bool mute) { engine_.setMute(mute); }
void MediaEngine::setRewindAtEnd(bool rewind) { engine_.setRewindAtEnd(rewind); }
void MediaEngine::setStopAtEnd(bool stop) { engine_.setStopAtEnd(stop); }
void MediaEngine::setDeviceVolume(uint32_t level) { engine_.setDeviceVolume(level); }
QString MediaEngine::errorText() const { return QString::fromStdString(engine_.errorText()); }
// clang-format on

}  // namespace media

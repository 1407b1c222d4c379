#include "media/MediaEngine.h"

#include <QFile>

#include <array>

namespace media {

namespace {

using engine::EngineError;

struct ProblemRow {
    EngineError error;
    SoundProblem problem;
};

constexpr std::array kProblems = {
    ProblemRow{EngineError::NoSoundServer, SoundProblem::NoServer},
    ProblemRow{EngineError::SoundServerLost, SoundProblem::ServerLost},
    ProblemRow{EngineError::NoSoundLibrary, SoundProblem::NoLibrary},
    ProblemRow{EngineError::FileDamaged, SoundProblem::FileEndsEarly},
    ProblemRow{EngineError::FileStalled, SoundProblem::FileStalled},
};

}  // namespace

MediaEngine::MediaEngine() : MediaEngine(engine::EngineOptions{}) {}

MediaEngine::MediaEngine(engine::EngineOptions options) : engine_(withNews(std::move(options))) {}

engine::EngineOptions MediaEngine::withNews(engine::EngineOptions options)
{
    options.news = [this, also = std::move(options.news)] {
        if (also)
            also();
        QMetaObject::invokeMethod(
            &newsQueue_,
            [this] {
                if (onNews_)
                    onNews_();
            },
            Qt::QueuedConnection);
    };
    return options;
}

void MediaEngine::watchNews(std::function<void()> look)
{
    onNews_ = std::move(look);
}

// The engine's destructor stops the sound and joins its thread.
MediaEngine::~MediaEngine() = default;

void MediaEngine::load(const QString& path)
{
    engine_.open(QFile::encodeName(path).toStdString());
}

LoadState MediaEngine::loadState() const
{
    if (engine_.opening())
        return LoadState::Opening;
    return engine_.state() == engine::PlayState::NoFile ? LoadState::Refused : LoadState::Loaded;
}

SoundProblem MediaEngine::soundProblem() const
{
    if (engine_.state() == engine::PlayState::NoFile)
        return SoundProblem::None;
    const EngineError error = engine_.error();
    for (const ProblemRow& row : kProblems)
        if (row.error == error)
            return row.problem;
    return SoundProblem::None;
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
bool MediaEngine::playing() const { return engine_.state() == engine::PlayState::Playing; }
// clang-format on

}  // namespace media

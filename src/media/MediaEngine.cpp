/*
 * Passes the player's calls to the engine, which carries them out on its own thread, and turns the
 * engine's reports into the player's types. Load, play, pause and stop also record the status they
 * lead to with the serial of the command just queued; playStatus() answers with that record until
 * the engine shows the serial, then with the engine's report. News comes back from the engine's
 * thread through a queued call to the watcher.
 */
#include "media/MediaEngine.h"

#include <QFile>

namespace media {

MediaEngine::MediaEngine() : MediaEngine(engine::EngineOptions{}) {}

MediaEngine::MediaEngine(engine::EngineOptions options) : engine_(withNews(std::move(options))) {}

engine::EngineOptions MediaEngine::withNews(engine::EngineOptions options)
{
    // The capture takes over the caller's own callback before the assignment replaces it; that one
    // still runs first, directly on the thread that tells the news.
    options.news = [this, also = std::move(options.news)] {
        if (also)
            also();
        // Queued to the thread newsQueue_ lives in, so onNews_ is not run on the engine's thread.
        // Qt drops calls still waiting when newsQueue_ is destroyed.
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
    // Set without a lock, so this belongs on the same thread that runs the queued news.
    onNews_ = std::move(look);
}

// The engine's destructor stops the sound and joins its thread.
MediaEngine::~MediaEngine() = default;

void MediaEngine::load(const QString& path)
{
    engine_.open(QFile::encodeName(path).toStdString());
    // Must follow the engine call: commanded() takes the last queued serial, which before it would
    // be that of an earlier command.
    commanded(PlayStatus::Stopped);
}

// Play with a file there or on its way plays it; without one it does nothing.
void MediaEngine::play()
{
    // Asked before the command is queued. A file still being opened counts too, though the state
    // may yet be NoFile.
    const bool hasFile = engine_.state() != engine::PlayState::NoFile || engine_.opening();
    engine_.play();
    if (hasFile)
        commanded(PlayStatus::Playing);
}

// Only what plays is paused.
void MediaEngine::pause()
{
    // This status includes commands still queued, so a pause straight after play() is shown as
    // Paused.
    const bool playing = playStatus() == PlayStatus::Playing;
    engine_.pause();
    if (playing)
        commanded(PlayStatus::Paused);
}

void MediaEngine::stop()
{
    engine_.stop();
    commanded(PlayStatus::Stopped);
}

LoadState MediaEngine::loadState() const
{
    // Comes first because NoFile during an opening would otherwise read as Refused.
    if (engine_.opening())
        return LoadState::Opening;
    return engine_.state() == engine::PlayState::NoFile ? LoadState::Refused : LoadState::Loaded;
}

SoundProblem MediaEngine::soundProblem() const
{
    if (engine_.state() == engine::PlayState::NoFile)
        return {};
    const engine::ErrorText text = engine::explain(engine_.error());
    switch (text.effect) {
    case engine::ErrorEffect::None: return {};
    case engine::ErrorEffect::PlaysSilently: return {SoundProblem::Kind::Silent, QString::fromUtf8(text.words)};
    case engine::ErrorEffect::FileFails: return {SoundProblem::Kind::FileFails, QString::fromUtf8(text.words)};
    }
    return {};
}

PlayStatus MediaEngine::playStatus() const
{
    // Once the serial is shown the record no longer counts, so a stop at the file's end comes
    // through.
    if (commanded_ && !engine_.shows(commanded_->serial))
        return commanded_->status;
    return reported();
}

PlayStatus MediaEngine::reported() const
{
    switch (engine_.state()) {
    case engine::PlayState::Playing: return PlayStatus::Playing;
    case engine::PlayState::Paused: return PlayStatus::Paused;
    case engine::PlayState::NoFile:
    case engine::PlayState::Stopped: break;
    }
    return PlayStatus::Stopped;
}

OutsideVolume MediaEngine::outsideVolume() const
{
    const engine::OutsideLevel outside = engine_.outsideLevel();
    return {outside.changes, outside.level};
}

namespace {

std::shared_ptr<const engine::TrackTags> tagsFor(const engine::Engine& engine, const QString& path)
{
    std::shared_ptr<const engine::TrackTags> tags = engine.tags();
    // The path is encoded just as load() encodes it, so the two compare byte for byte.
    if (!tags || path.isEmpty() || tags->path != QFile::encodeName(path).toStdString())
        return nullptr;
    return tags;
}

}  // namespace

std::optional<Tags> MediaEngine::tagsOf(const QString& path) const
{
    const std::shared_ptr<const engine::TrackTags> tags = tagsFor(engine_, path);
    if (!tags)
        return std::nullopt;
    return Tags{QString::fromStdString(tags->title), QString::fromStdString(tags->artist),
                QString::fromStdString(tags->album), tags->trackNumber};
}

QByteArray MediaEngine::coverOf(const QString& path) const
{
    const std::shared_ptr<const engine::TrackTags> tags = tagsFor(engine_, path);
    // QByteArray copies the bytes here, so the result does not depend on the shared tags staying
    // alive.
    return tags ? QByteArray(tags->picture.data(), qsizetype(tags->picture.size())) : QByteArray();
}

// clang-format off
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

#pragma once

#include "engine/Engine.h"
#include "media/MediaControl.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace media {

// The player's media control carried out by the media engine.
//
// Default-constructible; the engine connects to the sound server on its own thread and
// the constructor never waits for it. Every call returns at once: load() queues the open,
// and loadState() tells when the engine has the file and its duration. The destructor
// stops playback and joins the engine's thread.
class MediaEngine final : public MediaControl {
public:
    MediaEngine();
    explicit MediaEngine(engine::EngineOptions options);
    ~MediaEngine() override;

    void load(const QString& path) override;
    void stop() override;
    void play() override;
    void pause() override;
    double duration() const override;
    double position() const override;
    void seek(double seconds) override;
    void setBalance(int32_t balance) override;
    void setMute(bool mute) override;
    void setRewindAtEnd(bool rewind) override;
    void setStopAtEnd(bool stop) override;
    void setDeviceVolume(uint32_t level) override;
    OutsideVolume outsideVolume() const override;
    uint32_t ends() const override { return engine_.ends(); }
    QString errorText() const override;
    LoadState loadState() const override;
    SoundProblem soundProblem() const override;
    PlayStatus playStatus() const override;
    std::optional<Tags> tagsOf(const QString& path) const override;
    QByteArray coverOf(const QString& path) const override;
    void watchNews(std::function<void()> look) override;

    // The engine itself, for the tests that wait for it to carry out what was queued
    // (Engine::sync) or look at its state and its sound output; the player uses the
    // control alone.
    const engine::Engine& engine() const { return engine_; }

private:
    engine::EngineOptions withNews(engine::EngineOptions options);

    // The engine's news reaches the UI thread through this object's queue; it is made
    // before the engine, whose thread tells the news, and goes after it.
    QObject newsQueue_;
    std::function<void()> onNews_;

    // The state the last transport command leaves, and that command's serial: shown in
    // place of the engine's report until the engine has carried the command out, so that
    // each command acts on the state the one before it left (two Play/Pause toggles in a
    // row come back to where they began). Read and written on the player's thread only.
    struct Commanded {
        PlayStatus status;
        uint64_t serial;
    };

    void commanded(PlayStatus status) { commanded_ = Commanded{status, engine_.lastQueued()}; }
    PlayStatus reported() const;

    engine::Engine engine_;
    std::optional<Commanded> commanded_;
};

}  // namespace media

#pragma once

#include "engine/Engine.h"
#include "playback/MediaControl.h"

#include <QString>
#include <QVariant>

namespace playback {

// The media control `mp9`: the player's dispatch ids carried out by the media engine.
//
// Default-constructible; the engine connects to the sound server on its own thread and
// the constructor never waits for it. Every call returns at once, except the file-name
// put, which waits (bounded) until the file is opened, because the player reads the
// duration right after it. The destructor stops playback and joins the engine's thread.
class Mp9 final : public MediaControl {
public:
    Mp9();
    explicit Mp9(engine::EngineOptions options);
    ~Mp9() override;

    void putFileName(const QString& path) override;
    void stop() override;
    void play() override;
    void pause() override;
    double duration() const override;
    double position() const override;
    void putPosition(double seconds) override;
    void putBalance(int32_t balance) override;
    void putMute(bool mute) override;
    void putSetting(int id, bool value) override;
    void setDeviceVolume(uint32_t level) override;
    QString errorText() const override;

    // Late-bound access by dispatch id, through the table of ids in Mp9.cpp. Booleans
    // arrive as -1 (true) or 0 (false); an id of the wrong kind does nothing, and a get of
    // an id that has no value gives an invalid QVariant.
    void call(int id);
    void put(int id, const QVariant& value);
    QVariant get(int id) const;

    const engine::Engine& engine() const { return engine_; }

private:
    engine::Engine engine_;
};

}  // namespace playback

#pragma once

#include "media/MediaControl.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// A media control that records every command as a line of text ("load /a.mp3", "play",
// "seek 5.5", "volume 7fff7fff" ...) and answers the reads from fields the test sets. A
// seek is read back by the next position read, as the engine does; play makes it playing,
// pause makes what plays paused, and stop and load stop it, as the engine does once it has
// them; a load looks the file up in `files` for its duration and error. It reads no tags.
// `windowVisible`, where a test sets it, is asked at every command, and its answers kept
// in `visibleAtCall`.
class FakeMediaControl final : public media::MediaControl {
public:
    struct File {
        double duration;
        QString error;
    };

    void load(const QString& path) override
    {
        record(QStringLiteral("load %1").arg(path));
        loaded = path;
        const File f = files.value(path, File{0, path.isEmpty() ? QString() : "file not found"});
        duration_ = f.duration;
        error_ = f.error;
        position_ = 0;
        status_ = media::PlayStatus::Stopped;
    }
    void stop() override
    {
        record("stop");
        status_ = media::PlayStatus::Stopped;
    }
    void play() override
    {
        record("play");
        status_ = media::PlayStatus::Playing;
    }
    void pause() override
    {
        record("pause");
        if (status_ == media::PlayStatus::Playing)
            status_ = media::PlayStatus::Paused;
    }
    media::PlayStatus playStatus() const override { return status_; }
    std::optional<media::Tags> tagsOf(const QString&) const override { return std::nullopt; }
    double duration() const override { return duration_; }
    double position() const override { return position_; }
    void seek(double seconds) override
    {
        record(QStringLiteral("seek %1").arg(seconds));
        position_ = seconds;
    }
    void setBalance(int32_t balance) override { record(QStringLiteral("balance %1").arg(balance)); }
    void setMute(bool mute) override { record(QStringLiteral("mute %1").arg(mute ? "on" : "off")); }
    void setRewindAtEnd(bool rewind) override
    {
        record(QStringLiteral("rewind at end %1").arg(rewind ? "true" : "false"));
    }
    void setStopAtEnd(bool stop) override { record(QStringLiteral("stop at end %1").arg(stop ? "true" : "false")); }
    void setDeviceVolume(uint32_t level) override { record(QStringLiteral("volume %1").arg(level, 8, 16, QChar('0'))); }
    QString errorText() const override { return error_; }
    media::OutsideVolume outsideVolume() const override { return outside; }
    uint32_t ends() const override { return endsSeen; }

    // Test controls.
    void setPosition(double seconds) { position_ = seconds; }
    void setDuration(double seconds) { duration_ = seconds; }
    void setPlaying(bool playing) { status_ = playing ? media::PlayStatus::Playing : media::PlayStatus::Stopped; }

    QStringList calls;
    QHash<QString, File> files;
    QString loaded;  // the path of the last load
    std::function<bool()> windowVisible;
    QList<bool> visibleAtCall;
    media::OutsideVolume outside;  // what the mixer last set, as the engine reports it
    uint32_t endsSeen = 0;         // the engine's count of files played to their end

private:
    void record(const QString& call)
    {
        calls << call;
        if (windowVisible)
            visibleAtCall << windowVisible();
    }

    double duration_ = 0;
    double position_ = 0;
    media::PlayStatus status_ = media::PlayStatus::Stopped;
    QString error_;
};

#pragma once

#include "media/MediaControl.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// A media control that records every command as a line of text ("load /a.mp3", "play",
// "seek 5.5", "volume 7fff7fff" ...) and answers the reads from fields the test sets. A
// seek is read back by the next position read, as the engine does; play makes it playing
// and pause, stop and load end that, as the engine does once it has them; a load looks the file
// up in `files` for its duration and error. `windowVisible`, where a test sets it, is
// asked at every command, and its answers kept in `visibleAtCall`.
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
        playing_ = false;
    }
    void stop() override
    {
        record("stop");
        playing_ = false;
    }
    void play() override
    {
        record("play");
        playing_ = true;
    }
    void pause() override
    {
        record("pause");
        playing_ = false;
    }
    bool playing() const override { return playing_; }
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

    // Test controls.
    void setPosition(double seconds) { position_ = seconds; }
    void setDuration(double seconds) { duration_ = seconds; }
    void setPlaying(bool playing) { playing_ = playing; }

    QStringList calls;
    QHash<QString, File> files;
    QString loaded;  // the path of the last load
    std::function<bool()> windowVisible;
    QList<bool> visibleAtCall;

private:
    void record(const QString& call)
    {
        calls << call;
        if (windowVisible)
            visibleAtCall << windowVisible();
    }

    double duration_ = 0;
    double position_ = 0;
    bool playing_ = false;
    QString error_;
};

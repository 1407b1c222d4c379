#pragma once

#include "playback/MediaControl.h"

#include <QHash>
#include <QString>
#include <QStringList>

// A media control that records every command as a line of text and answers the gets from
// fields the test sets. A put of the position is read back by the next get, as the engine
// does; a file name put looks the file up in `files` for its duration and error.
class FakeMediaControl final : public playback::MediaControl {
public:
    struct File {
        double duration;
        QString error;
    };

    void putFileName(const QString& path) override
    {
        calls << QStringLiteral("fileName %1").arg(path);
        fileName = path;
        const File f = files.value(path, File{0, path.isEmpty() ? QString() : "file not found"});
        duration_ = f.duration;
        error_ = f.error;
        position_ = 0;
    }
    void stop() override { calls << "stop"; }
    void play() override { calls << "play"; }
    void pause() override { calls << "pause"; }
    double duration() const override { ++durationReads; return duration_; }
    double position() const override { ++positionReads; return position_; }
    void putPosition(double seconds) override
    {
        calls << QStringLiteral("position %1").arg(seconds);
        position_ = seconds;
    }
    void putBalance(int32_t balance) override { calls << QStringLiteral("balance %1").arg(balance); }
    void putMute(bool mute) override { calls << QStringLiteral("mute %1").arg(mute ? "on" : "off"); }
    void putSetting(int id, bool value) override
    {
        calls << QStringLiteral("setting %1 %2").arg(id).arg(value);
    }
    void setDeviceVolume(uint32_t level) override
    {
        calls << QStringLiteral("volume %1").arg(level, 8, 16, QChar('0'));
    }
    QString errorText() const override { return error_; }

    // Test controls.
    void setPosition(double seconds) { position_ = seconds; }
    void setDuration(double seconds) { duration_ = seconds; }

    QStringList calls;
    QHash<QString, File> files;
    QString fileName;
    mutable int durationReads = 0;
    mutable int positionReads = 0;

private:
    double duration_ = 0;
    double position_ = 0;
    QString error_;
};

/*
 * Stands in for a media engine in window tests: commands go through record() into two parallel
 * lists, while the queries return zero or empty text and leave no entry.
 */
#pragma once

#include "playback/MediaControl.h"

#include <QStringList>
#include <QWidget>

#include <functional>

// A media control that records the calls made to it, as "put 1018 true", "play" and so
// on, with whether the window was visible at that moment.
class RecordingMedia final : public playback::MediaControl {
public:
    QStringList calls;
    // Asked anew at each recorded call; until a test replaces it, every call counts as made while
    // hidden.
    std::function<bool()> windowVisible = [] { return false; };
    // Entry i belongs to calls[i], so clear both lists together.
    QList<bool> visibleAtCall;

    void putFileName(const QString& path) override { record("put 1026 " + path); }
    void stop() override { record("stop"); }
    void play() override { record("play"); }
    void pause() override { record("pause"); }
    double duration() const override { return 0; }
    double position() const override { return 0; }
    // QString::number keeps six significant digits by default, so 1234.567 is recorded as "put
    // 1027 1234.57".
    void putPosition(double seconds) override { record("put 1027 " + QString::number(seconds)); }
    void putBalance(int32_t balance) override { record("put 20 " + QString::number(balance)); }
    void putMute(bool mute) override { record(QString("put 1089 ") + (mute ? "true" : "false")); }
    void putSetting(int id, bool value) override
    {
        record("put " + QString::number(id) + (value ? " true" : " false"));
    }
    // Hexadecimal without prefix or padding: 0xaaaaaaaa gives "volume aaaaaaaa", 0 gives "volume
    // 0".
    void setDeviceVolume(uint32_t level) override { record("volume " + QString::number(level, 16)); }
    QString errorText() const override { return {}; }

private:
    void record(const QString& call)
    {
        calls << call;
        visibleAtCall << windowVisible();
    }
};

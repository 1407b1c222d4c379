#pragma once

#include "playback/PlaybackView.h"

#include <QList>
#include <QString>

#include <optional>

// The window as the playback sees it: plain fields, and the dialog's answers in a queue
// (an empty queue answers as a cancel). The fields start as the layout has them.
class FakePlaybackView final : public playback::PlaybackView {
public:
    std::optional<QString> chooseFile() override
    {
        ++dialogs;
        return answers.isEmpty() ? std::nullopt : answers.takeFirst();
    }
    void setTitle(const QString& text) override { title = text; }
    void showDuration(const playback::DurationTexts& texts) override { duration = texts; }
    float knobLeft() const override { return knob; }
    void setKnobLeft(float left) override { knob = left; }
    void setKnobFollowing(bool following) override { knobFollowing = following; }
    void setElapsedInterval(int ms) override { elapsedInterval = ms; }
    void showElapsed(const QString& text) override { elapsed = text; }
    void setNextElapsedTick(std::optional<int> ms) override { nextElapsedTick = ms; }
    void setNextKnobTick(std::optional<int> ms) override { nextKnobTick = ms; }
    void wakeFollowers() override { ++followerWakes; }
    float titleLeft() const override { return titleAt; }
    float titleWidth() const override { return titleSize; }
    void setTitleLeft(float left) override { titleAt = left; }
    float titleBoxWidth() const override { return 2505; }

    QList<std::optional<QString>> answers;
    int dialogs = 0;
    QString title = "Corvanta";
    playback::DurationTexts duration{"0:0 min.", "0"};
    float knob = 128;
    bool knobFollowing = true;
    int elapsedInterval = 0;
    QString elapsed = "0";
    std::optional<int> nextElapsedTick;  // ms; none: until woken
    std::optional<int> nextKnobTick;
    int followerWakes = 0;
    float titleAt = 840;  // twips of the title box
    float titleSize = 1275;
};

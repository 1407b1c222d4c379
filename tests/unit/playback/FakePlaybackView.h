#pragma once

#include "playback/PlaybackView.h"

#include <QList>
#include <QString>

#include <optional>

// The window as the playback sees it: plain fields, and the dialog's answers in a queue
// (an empty queue answers as a cancel).
class FakePlaybackView final : public playback::PlaybackView {
public:
    std::optional<QString> chooseFile() override
    {
        ++dialogs;
        return answers.isEmpty() ? std::nullopt : answers.takeFirst();
    }
    void setTitle(const QString& caption) override { title = caption; }
    void setDurationTexts(const QString& time, const QString& dur) override
    {
        lbtime = time;
        lbdur = dur;
    }
    float knobLeft() const override { return knob; }
    void setKnobLeft(float left) override { knob = left; }
    void setKnobTimerEnabled(bool enabled) override { tm3 = enabled; }
    void setReadoutInterval(int ms) override { tm2 = ms; }
    void setReadout(const QString& text) override { txcu = text; }
    float titleLeft() const override { return lbLeft; }
    float titleWidth() const override { return lbWidth; }
    void setTitleLeft(float left) override { lbLeft = left; }
    float titleBoxWidth() const override { return 2505; }

    QList<std::optional<QString>> answers;
    int dialogs = 0;
    QString title = "Corvanta";
    QString lbtime = "0:0 min.";
    QString lbdur = "0";
    float knob = 128;  // where the layout puts it
    bool tm3 = true;
    int tm2 = 0;
    QString txcu = "0";
    float lbLeft = 840;
    float lbWidth = 1275;
};

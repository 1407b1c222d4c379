#pragma once

#include "playback/PlaybackView.h"

class QWidget;

namespace platform {
class Label;
class ScrollingCaption;
class PictureBox;
class TextBox;
class Timer;
}  // namespace platform

// The controls of the window that playback shows itself on: the title in its box, the
// duration texts, the knob with its timer, and the elapsed readout with its timer.
class PlaybackPanel final : public playback::PlaybackView {
public:
    struct Controls {
        QWidget& dialogOwner;
        platform::ScrollingCaption& title;
        platform::PictureBox& titleBox;
        platform::Label& durationText;
        platform::Label& durationSeconds;
        platform::PictureBox& knob;
        platform::Timer& elapsedTimer;
        platform::Timer& knobTimer;
        platform::TextBox& elapsedReadout;
    };

    explicit PlaybackPanel(const Controls& controls);

    std::optional<QString> chooseFile() override;
    void setTitle(const QString& text) override;
    void showDuration(const playback::DurationTexts& texts) override;
    float knobLeft() const override;
    void setKnobLeft(float left) override;
    void setKnobFollowing(bool following) override;
    void setElapsedInterval(int milliseconds) override;
    void showElapsed(const QString& text) override;
    void setNextElapsedTick(std::optional<int> ms) override;
    void setNextKnobTick(std::optional<int> ms) override;
    void wakeFollowers() override;
    float titleLeft() const override;
    float titleWidth() const override;
    void setTitleLeft(float left) override;
    float titleBoxWidth() const override;

    // While held the readout and the knob look at the engine no more; let go, each looks
    // at once and follows on from there.
    void holdFollowers(bool held);

private:
    Controls c_;
    bool followersHeld_ = false;
};

#pragma once

#include "playback/PlaybackView.h"

class QWidget;

namespace platform {
class Label;
class PictureBox;
class TextBox;
class Timer;
}  // namespace platform

// The controls of the window that playback shows itself on: the title `lb` in its box
// `pic1`, the duration texts, the knob `ipos` with its timer `tm3`, and the elapsed
// readout `txcu` with its timer `tm2`.
class PlaybackPanel final : public playback::PlaybackView {
public:
    struct Controls {
        QWidget& dialogOwner;
        platform::Label& lb;
        platform::PictureBox& pic1;
        platform::Label& lbtime;
        platform::Label& lbdur;
        platform::PictureBox& ipos;
        platform::Timer& tm2;
        platform::Timer& tm3;
        platform::TextBox& txcu;
    };

    explicit PlaybackPanel(const Controls& controls) : c_(controls) {}

    std::optional<QString> chooseFile() override;
    void setTitle(const QString& caption) override;
    void setDurationTexts(const QString& lbtime, const QString& lbdur) override;
    float knobLeft() const override;
    void setKnobLeft(float left) override;
    void setKnobTimerEnabled(bool enabled) override;
    void setReadoutInterval(int milliseconds) override;
    void setReadout(const QString& text) override;
    float titleLeft() const override;
    float titleWidth() const override;
    void setTitleLeft(float left) override;
    float titleBoxWidth() const override;

private:
    Controls c_;
};

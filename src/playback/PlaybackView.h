#pragma once

#include <QString>

#include <optional>

namespace playback {

// What the playback asks of the window. Knob positions are window pixels, title
// positions twips of the title box `pic1`, both single precision as the controls keep them.
class PlaybackView {
public:
    virtual ~PlaybackView() = default;

    // The open-file dialog: the chosen path, or nothing when cancelled.
    virtual std::optional<QString> chooseFile() = 0;

    virtual void setTitle(const QString& caption) = 0;  // caption of `lb`
    virtual void setDurationTexts(const QString& lbtime, const QString& lbdur) = 0;

    virtual float knobLeft() const = 0;  // left edge of `ipos`
    virtual void setKnobLeft(float left) = 0;
    virtual void setKnobTimerEnabled(bool enabled) = 0;  // `tm3`
    virtual void setReadoutInterval(int milliseconds) = 0;  // `tm2`
    virtual void setReadout(const QString& text) = 0;  // text of `txcu`

    virtual float titleLeft() const = 0;  // left edge of `lb`
    virtual float titleWidth() const = 0;  // width of `lb`, which follows its caption
    virtual void setTitleLeft(float left) = 0;
    virtual float titleBoxWidth() const = 0;  // inner width of `pic1` (2505 twips)
};

}  // namespace playback

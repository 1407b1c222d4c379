#pragma once

#include <QString>

#include <optional>

namespace playback {

// The two duration texts of a loaded file.
struct DurationTexts {
    QString total;    // minutes ":" two-digit seconds " min.", e.g. "3:06 min."
    QString seconds;  // whole seconds, e.g. "186"
};

// What the playback asks of the window. Knob positions are window pixels, title
// positions twips of the title box, both single precision as the controls keep them.
class PlaybackView {
public:
    virtual ~PlaybackView() = default;

    // The open-file dialog: the chosen path, or nothing when cancelled.
    virtual std::optional<QString> chooseFile() = 0;

    virtual void setTitle(const QString& text) = 0;
    virtual void showDuration(const DurationTexts& texts) = 0;

    virtual float knobLeft() const = 0;  // the knob's left edge
    virtual void setKnobLeft(float left) = 0;
    virtual void setKnobFollowing(bool following) = 0;      // the knob timer on or off
    virtual void setElapsedInterval(int milliseconds) = 0;  // the elapsed readout's timer
    virtual void showElapsed(const QString& text) = 0;      // the elapsed readout's text

    // When the elapsed readout's and the knob's timers tick next: once, `ms` from now, or
    // not until woken (none); a timer that is off stays off. wakeFollowers() starts both
    // ticking again at their interval, to show a position that a command has moved.
    virtual void setNextElapsedTick(std::optional<int> ms) = 0;
    virtual void setNextKnobTick(std::optional<int> ms) = 0;
    virtual void wakeFollowers() = 0;

    virtual float titleLeft() const = 0;   // the title's left edge
    virtual float titleWidth() const = 0;  // the title's width, which follows its text
    virtual void setTitleLeft(float left) = 0;
    virtual float titleBoxWidth() const = 0;  // inner width of the title box (2505 twips)
};

}  // namespace playback

#pragma once

#include "media/MediaControl.h"
#include "playback/PlaybackView.h"

#include <optional>

namespace playback {

// Dragging the knob seeks. x is the pointer's distance in pixels from the knob's left
// edge, as the knob reports it (negative left of it while it is held).
class KnobDrag {
public:
    // Any button down on the knob: held, the grip point noted, the knob no longer follows
    // playback.
    void press(PlaybackView& view, double x);

    // Pointer move on the knob: while it is held, the knob follows the pointer one to one
    // from its grip point, held between 130 and 285 (and free to come back from either
    // end), and the engine seeks to duration × (left − 130) ÷ 155, held to [0, duration].
    // That is the position at which the follow rule puts the knob where it was dropped.
    void move(media::MediaControl& media, PlaybackView& view, double x);

    // Any button up on the knob: let go; the knob follows playback again.
    void release(PlaybackView& view);

    bool isHeld() const { return grabX_.has_value(); }

private:
    std::optional<float> grabX_;  // pixels from the knob's left edge to the pointer at the press
};

}  // namespace playback

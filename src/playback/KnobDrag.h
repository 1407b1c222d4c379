#pragma once

#include "media/MediaControl.h"
#include "playback/PlaybackView.h"

#include <optional>

namespace playback {

// Dragging the knob seeks. x is the pointer's distance in pixels from the knob's left
// edge, as the knob reports it (negative left of it while it is held).
//
// While the knob is held nothing ends the file: a file that plays is paused at the
// drag's first move and goes on from the sought place at the release, so neither the
// knob pushed to the end nor the file playing out meanwhile can end it under the held
// knob. A release at the end of the track ends the file as its natural end does: stopped,
// the position and the knob back at the start.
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

    // Any button up on the knob: let go; the knob follows playback again, and a file the
    // drag paused plays on, unless the drag took the knob to the end. A press and release
    // without a move changes nothing else.
    void release(media::MediaControl& media, PlaybackView& view);

    bool isHeld() const { return grabX_.has_value(); }

private:
    std::optional<float> grabX_;  // pixels from the knob's left edge to the pointer at the press
    bool moved_ = false;          // the pointer moved since the press
    bool resume_ = false;         // the drag paused a file that played
};

}  // namespace playback

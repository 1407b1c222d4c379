#pragma once

#include "media/MediaControl.h"
#include "playback/PlaybackView.h"

#include <optional>

namespace playback {

// Dragging the knob seeks. x is the pointer's distance in pixels from the knob's left
// edge, as the knob reports it (negative left of it while it is held).
//
// While the knob is held the file goes on as it was at the press, each move heard from
// where it seeks, and nothing ends it: a seek goes no further than kHeldShortOfTheEnd
// before the end of the file, and a file that played out under the held knob waits,
// stopped, at the knob's place, to play on from there at the next move or at the release.
// A release at the end of the track ends the file as its natural end does: stopped, the
// position and the knob back at the start.
class KnobDrag {
public:
    // Any button down on the knob: held, the grip point noted, the knob no longer follows
    // playback. Whether the file plays is noted at the first button down of a hold.
    void press(const media::MediaControl& media, PlaybackView& view, double x);

    // Pointer move on the knob: while it is held, the knob follows the pointer one to one
    // from its grip point, held between 130 and 285 (and free to come back from either
    // end), and the engine seeks to duration × (left − 130) ÷ 155, held inside the file.
    // That is the position at which the follow rule puts the knob where it was dropped. A
    // move that leaves the knob where it last sought (on a stop, or up and down) seeks
    // nothing, so the sound goes on unbroken.
    void move(media::MediaControl& media, PlaybackView& view, double x);

    // Any button up on the knob: let go; the knob follows playback again. A drag that took
    // the knob to the end ends the file; a file that played out under the held knob plays on
    // from the knob's place. A press and release without a move changes nothing else.
    void release(media::MediaControl& media, PlaybackView& view);

    // On the engine's news: a file that played out under the knob held after a move is
    // put back at the knob's place, so the readout shows the second the knob stands for.
    void lookAtEngine(media::MediaControl& media, PlaybackView& view);

    bool isHeld() const { return grabX_.has_value(); }

private:
    bool playedOut(const media::MediaControl& media) const;

    std::optional<float> grabX_;   // pixels from the knob's left edge to the pointer at the press
    std::optional<float> sought_;  // the knob's left edge at the drag's last seek
    bool playing_ = false;         // the file played at the press
};

// How far before the end of the file a seek of the held knob stays at most (seconds): a
// few frames' worth, so that the knob at the end is heard as the file's last moment and no
// seek ends the file. The decoder lands on any frame up to the last one; where a length
// still estimated lies past the real end, the seek lands at the end, and the file plays
// out under the knob and waits at its place.
inline constexpr double kHeldShortOfTheEnd = 0.1;

// Where a seek for the knob's left edge goes while it is held: duration × (left − 130) ÷
// 155, within [0, duration − kHeldShortOfTheEnd] (0 for a file shorter than that).
double heldKnobTarget(double duration, float left);

}  // namespace playback

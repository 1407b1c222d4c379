#pragma once

#include "media/MediaControl.h"
#include "playback/PlaybackView.h"

#include <optional>

namespace playback {

// The position at which the elapsed readout next shows another number, for a position
// that advances: the next whole second (from 12.7 s, 13 s).
double nextReadoutChange(double position);

// The position at which the knob, placed by followedKnobLeft, next stands on another pixel
// (its left edge is drawn rounded to the nearest one): the first position whose edge
// rounds one pixel further right (from a position not above 0, from the start); none
// where the knob moves no further (the end of its track) or does not move (no duration).
std::optional<double> nextKnobChange(double position, double duration);

// When a follower of the heard position (the elapsed readout, the knob) looks at the
// engine next: its timer ticks when what it shows is due to change, rather than at the
// timer's floor to find that nothing did.
class FollowTicks {
public:
    // Milliseconds from a look that found `position` until the position reaches
    // `changeAt`, advancing with the clock while the engine plays; a change past the end of
    // the file is looked for at the end. None while the engine does not play, nor while it
    // plays with no change to come: the position stands. A position that has not moved
    // since the last look (the sound starting, held up or at its end) is looked at again
    // after the timers' floor. Notes the look for overtaken().
    std::optional<int> next(double position, double duration, std::optional<double> changeAt, bool playing);

    // Whether the engine has left the last look's plan behind: it started or stopped
    // playing, or the position went back (a wrap to the top of the file).
    bool overtaken(double position, bool playing) const;

private:
    std::optional<double> lastPosition_;
    bool lastPlaying_ = false;
};

// The plans of both followers, which the window keeps.
struct Followers {
    FollowTicks readout;
    FollowTicks knob;
};

// Tick of the elapsed readout's timer: the readout shows the whole seconds heard, and its
// timer ticks next at the next whole second.
void elapsedTick(const media::MediaControl& media, PlaybackView& view, FollowTicks& ticks);

// Tick of the knob timer: the knob follows the position, and the timer ticks next when
// it is due on its next pixel.
void knobTick(const media::MediaControl& media, PlaybackView& view, FollowTicks& ticks);

// A look at the engine on its news: wakes both followers where the engine has overtaken
// their plans (the end of the file, a wrap to its top).
void lookAtFollowers(const media::MediaControl& media, PlaybackView& view, const Followers& followers);

}  // namespace playback

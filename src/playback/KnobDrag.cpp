#include "playback/KnobDrag.h"

#include "playback/KnobTrack.h"
#include "playback/TransportCommands.h"

#include <algorithm>

namespace playback {

void KnobDrag::press(PlaybackView& view, double x)
{
    grabX_ = static_cast<float>(x);
    moved_ = false;
    resume_ = false;
    view.setKnobFollowing(false);
}

void KnobDrag::move(media::MediaControl& media, PlaybackView& view, double x)
{
    if (!grabX_)
        return;
    moved_ = true;
    if (media.playing()) {
        media.pause();
        resume_ = true;
    }
    // The pointer is at knobLeft() + x in the window; the knob keeps it at the grip point.
    const float left = std::clamp(static_cast<float>(view.knobLeft() + x - *grabX_), kKnobStart, kKnobEnd);
    view.setKnobLeft(left);
    const double duration = std::max(media.duration(), 0.0);
    const double target = duration * (left - kKnobStart) / kKnobTravel;
    media.seek(std::clamp(target, 0.0, duration));
    view.wakeFollowers();  // the readout shows the sought second
}

void KnobDrag::release(media::MediaControl& media, PlaybackView& view)
{
    const bool atTheEnd = moved_ && view.knobLeft() >= kKnobEnd;
    grabX_.reset();
    view.setKnobFollowing(true);
    if (atTheEnd) {
        stopCommand(media, view);
    } else if (resume_) {
        media.play();
        view.wakeFollowers();
    }
    moved_ = false;
    resume_ = false;
}

}  // namespace playback

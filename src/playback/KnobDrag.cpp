#include "playback/KnobDrag.h"

#include "playback/KnobTrack.h"
#include "playback/TransportCommands.h"

#include <algorithm>

namespace playback {

double heldKnobTarget(double duration, float left)
{
    const double target = duration * (left - kKnobStart) / kKnobTravel;
    return std::clamp(target, 0.0, std::max(duration - kHeldShortOfTheEnd, 0.0));
}

void KnobDrag::press(const media::MediaControl& media, PlaybackView& view, double x)
{
    if (!grabX_) {
        sought_.reset();
        playing_ = media.playing();
    }
    grabX_ = static_cast<float>(x);
    view.setKnobFollowing(false);
}

void KnobDrag::move(media::MediaControl& media, PlaybackView& view, double x)
{
    if (!grabX_)
        return;
    // The pointer is at knobLeft() + x in the window; the knob keeps it at the grip point.
    const float left = std::clamp(static_cast<float>(view.knobLeft() + x - *grabX_), kKnobStart, kKnobEnd);
    view.setKnobLeft(left);
    if (sought_ == left)
        return;
    const bool goOn = playedOut(media);
    sought_ = left;
    media.seek(heldKnobTarget(std::max(media.duration(), 0.0), left));
    if (goOn)
        media.play();
    view.wakeFollowers();  // the readout shows the sought second
}

void KnobDrag::release(media::MediaControl& media, PlaybackView& view)
{
    const bool atTheEnd = sought_ && view.knobLeft() >= kKnobEnd;
    const bool goOn = playedOut(media);
    grabX_.reset();
    sought_.reset();
    view.setKnobFollowing(true);
    if (atTheEnd) {
        stopCommand(media, view);
    } else if (goOn) {
        media.seek(heldKnobTarget(std::max(media.duration(), 0.0), view.knobLeft()));
        media.play();
        view.wakeFollowers();
    }
}

void KnobDrag::lookAtEngine(media::MediaControl& media, PlaybackView& view)
{
    if (!grabX_ || !playedOut(media))
        return;
    const double place = heldKnobTarget(std::max(media.duration(), 0.0), view.knobLeft());
    if (media.position() == place)
        return;
    media.seek(place);
    view.wakeFollowers();
}

// The drag began while the file played and has sought, and the file has stopped since:
// it played to its end under the held knob.
bool KnobDrag::playedOut(const media::MediaControl& media) const
{
    return sought_ && playing_ && media.playStatus() == media::PlayStatus::Stopped;
}

}  // namespace playback

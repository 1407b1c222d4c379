#include "playback/TitleScroller.h"

namespace playback {
namespace {

float oneTick(float left, float width, float boxWidth)
{
    const float next = left - kTitleStep;
    return next < -width ? boxWidth : next;
}

}  // namespace

float titleLeftAfter(float left, long ticks, float width, float boxWidth)
{
    // From the box's right edge the rule comes back to it every `round` ticks, so only the
    // ticks past the last whole round are walked.
    long round = 0;
    for (; ticks > 0; --ticks) {
        left = oneTick(left, width, boxWidth);
        if (left != boxWidth)
            continue;
        if (round == 0) {
            for (float at = oneTick(boxWidth, width, boxWidth); at != boxWidth; at = oneTick(at, width, boxWidth))
                ++round;
            ++round;
        }
        ticks = (ticks - 1) % round + 1;
    }
    return left;
}

void scrollTitle(PlaybackView& view)
{
    catchUpTitle(view, 1);
}

void catchUpTitle(PlaybackView& view, long ticks)
{
    view.setTitleLeft(titleLeftAfter(view.titleLeft(), ticks, view.titleWidth(), view.titleBoxWidth()));
}

}  // namespace playback

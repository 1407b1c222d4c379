#pragma once

#include "levels/VolumeView.h"
#include "media/MediaControl.h"

#include <array>
#include <cstdint>

namespace levels {

// A step of the device volume: 1 is full volume, 7 silence. The level is one channel's,
// 65535 x (7 - step) / 6 rounded down, except that step 2 keeps its half, which the
// device level rounds half to even (0xD554, not 0xD555).
struct VolumeStep {
    int step;
    int picture;  // index in the volume pictures
    double level;
};

inline constexpr std::array<VolumeStep, 7> kVolumeSteps{{
    {1, 1, 65535},
    {2, 2, 54612.5},
    {3, 3, 43690},
    {4, 4, 32767},
    {5, 5, 21845},
    {6, 6, 10922},
    {7, 7, 0},
}};

inline constexpr int kStartupStep = 4;

// The device level of a step: its level, rounded half to even, on both channels (step 4
// gives 0x7FFF7FFF).
uint32_t deviceLevel(const VolumeStep& step);

// The volume step the player is at, shown by the volume picture and set as the device
// volume at every change.
class VolumeSteps {
public:
    VolumeSteps(VolumeView& view, media::MediaControl& media) : view_(view), media_(media) {}

    int step() const { return step_; }

    // Startup: step 4, its picture and its device level.
    void startup();

    // One step louder ("+") or quieter ("-"). At the ends the step and the picture stay;
    // every click ends with the device call.
    void louder() { stepBy(-1); }
    void quieter() { stepBy(+1); }

    // A level the stream was given from outside (the desktop's mixer) since the last look:
    // the picture shows the nearest step, and the next "+" or "-" goes on from it. The
    // stream keeps the level it was given.
    void followOutside();

private:
    void stepBy(int delta);
    void show(const VolumeStep& step);

    VolumeView& view_;
    media::MediaControl& media_;
    int step_ = kStartupStep;
    uint32_t followed_ = 0;  // the outside changes already followed
};

// The step whose level is nearest a device level's (both channels' mean).
const VolumeStep& nearestStep(uint32_t deviceLevel);

}  // namespace levels

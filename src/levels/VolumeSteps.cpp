/*
 * Moves the player along the rows of kVolumeSteps. Startup and the louder and quieter steps set
 * the device volume from the row, while an outside change goes the other way: its level picks the
 * nearest row, and only the step and picture follow.
 */
#include "levels/VolumeSteps.h"

#include "numbers/Numbers.h"

#include <cmath>

namespace levels {
namespace {

const VolumeStep& stepRow(int step)
{
    return kVolumeSteps[std::size_t(step - kVolumeSteps.front().step)];
}

}  // namespace

uint32_t deviceLevel(const VolumeStep& step)
{
    const auto channel = static_cast<uint32_t>(numbers::toWhole(step.level)) & 0xFFFFu;
    return channel << 16 | channel;
}

void VolumeSteps::startup()
{
    step_ = kStartupStep;
    show(stepRow(step_));
    media_.setDeviceVolume(deviceLevel(stepRow(step_)));
}

// A step pushed past an end shows no new picture: the end step's is already there.
void VolumeSteps::stepBy(int delta)
{
    const int wanted = step_ + delta;
    if (wanted >= kVolumeSteps.front().step && wanted <= kVolumeSteps.back().step) {
        step_ = wanted;
        show(stepRow(step_));
    }
    // At an end this still matters: after an outside level of 64000 on both channels, shown as
    // step 1, "+" sets the full 65535.
    media_.setDeviceVolume(deviceLevel(stepRow(step_)));
}

void VolumeSteps::followOutside()
{
    const media::OutsideVolume outside = media_.outsideVolume();
    if (outside.changes == followed_)
        return;
    followed_ = outside.changes;
    step_ = nearestStep(outside.level).step;
    show(stepRow(step_));
}

const VolumeStep& nearestStep(uint32_t deviceLevel)
{
    const double level = ((deviceLevel & 0xFFFFu) + (deviceLevel >> 16)) / 2.0;
    const VolumeStep* nearest = &kVolumeSteps.front();
    // The strict comparison keeps the louder step on a tie: 38228.5 is 5461.5 from both step 3 and
    // step 4, and gives 3.
    for (const VolumeStep& step : kVolumeSteps)
        if (std::abs(step.level - level) < std::abs(nearest->level - level))
            nearest = &step;
    return *nearest;
}

void VolumeSteps::show(const VolumeStep& step)
{
    view_.showVolumePicture(step.picture);
}

}  // namespace levels

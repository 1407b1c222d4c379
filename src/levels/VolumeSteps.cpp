#include "levels/VolumeSteps.h"

#include "numbers/Numbers.h"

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
    media_.setDeviceVolume(deviceLevel(stepRow(step_)));
}

void VolumeSteps::show(const VolumeStep& step)
{
    view_.showVolumePicture(step.picture);
}

}  // namespace levels

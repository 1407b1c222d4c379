#include "levels/VolumeSteps.h"

#include "platform/Numbers.h"

#include <algorithm>

namespace levels {
namespace {

// Picture and volHex of the step in volStep, then the step held to 1..7, then volCode and
// the device. A step pushed past an end finds no row, so picture and volHex stay those of
// the end step, which they already are.
void applyStep(PlayerState& state, LevelsView& view, playback::MediaControl& mp9)
{
    for (const VolumeStep& s : kVolumeSteps) {
        if (state.volStep == s.step) {
            view.showVolumePicture(s.picture);
            state.volHex = numbers::hexText(s.level);
        }
    }
    const int16_t step = state.volStep;
    state.volStep = std::clamp(step, kVolumeSteps.front().step, kVolumeSteps.back().step);
    const QString hex = state.volHex;
    state.volCode = QStringLiteral("&h") + hex + hex;
    mp9.setDeviceVolume(deviceLevel(state.volCode));
}

void stepBy(int delta, PlayerState& state, LevelsView& view, playback::MediaControl& mp9)
{
    state.volStep = static_cast<int16_t>(state.volStep + delta);
    applyStep(state, view, mp9);
}

}  // namespace

void volumeStartup(PlayerState& state, LevelsView& view, playback::MediaControl& mp9)
{
    state.volStep = kStartupStep;
    applyStep(state, view, mp9);
}

void volumeUp(PlayerState& state, LevelsView& view, playback::MediaControl& mp9)
{
    stepBy(-1, state, view, mp9);
}

void volumeDown(PlayerState& state, LevelsView& view, playback::MediaControl& mp9)
{
    stepBy(+1, state, view, mp9);
}

uint32_t deviceLevel(const QString& volCode)
{
    if (!volCode.startsWith(QLatin1String("&h"), Qt::CaseInsensitive))
        return 0;
    bool ok = false;
    const qulonglong n = volCode.mid(2).toULongLong(&ok, 16);
    return ok && n <= 0xFFFFFFFFu ? static_cast<uint32_t>(n) : 0;
}

}  // namespace levels

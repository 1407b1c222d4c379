#pragma once

#include "levels/LevelsView.h"
#include "player/PlayerState.h"
#include "playback/MediaControl.h"

#include <QString>

#include <array>
#include <cstdint>

namespace levels {

// A step of the device volume: 1 is full volume, 7 silence. The level is one channel's,
// 65535 x (7 - step) / 6 rounded down, except that step 2 keeps its half: its hexadecimal
// text is made after rounding half to even, D554 (not D555).
struct VolumeStep {
    int16_t step;
    int picture;  // index in the image list `img`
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

inline constexpr int16_t kStartupStep = 4;

// Startup: step 4, picture 4, volHex 7FFF, volCode &h7FFF7FFF, and the device level
// 0x7FFF7FFF.
void volumeStartup(PlayerState& state, LevelsView& view, playback::MediaControl& mp9);

// Click of `labplus` ("+"): one step louder. Click of `labne` ("-"): one step quieter.
// At the ends the step stays; every click ends with the device call.
void volumeUp(PlayerState& state, LevelsView& view, playback::MediaControl& mp9);
void volumeDown(PlayerState& state, LevelsView& view, playback::MediaControl& mp9);

// The number that volCode spells: the hexadecimal digits after "&h" as one unsigned
// 32-bit value ("&hD554D554" -> 0xD554D554, "&h00" -> 0). Anything else gives 0.
uint32_t deviceLevel(const QString& volCode);

}  // namespace levels

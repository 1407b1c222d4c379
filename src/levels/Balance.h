#pragma once

#include "player/PlayerState.h"
#include "playback/MediaControl.h"
#include "skin/FaceBox.h"

#include <QImage>

#include <array>
#include <cstdint>

namespace levels {

// The engine balance (hundredths of a dB taken off the other channel) for balanceChoice
// 1, 2, 3: the faces lettered R, C and L from left to right. R sends the sound to the
// right channel only, L to the left only.
inline constexpr std::array<int32_t, 3> kBalanceValues{+10000, 0, -10000};

// Startup: R released, C pressed, L released, over the box's background. balanceChoice
// stays without value and the engine's balance is not set.
void paintBalanceStartupFaces(skin::FaceBox& picbalance, const QImage& strip);

// Left press on `picbalance` at x (pixels): the pressed layout of the face under x, and
// balanceChoice. Other buttons, and an x in no zone, change nothing.
void balancePress(skin::FaceBox& picbalance, const QImage& strip, int button, double x,
                  PlayerState& state);

// Click on `picbalance`: the chosen balance to the engine; nothing while none is chosen.
void balanceClick(const PlayerState& state, playback::MediaControl& mp9);

}  // namespace levels

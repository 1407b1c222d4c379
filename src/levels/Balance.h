#pragma once

#include "media/MediaControl.h"

#include <cstdint>

namespace levels {

// Where the sound goes: to the right channel only, to both, or to the left only.
enum class Balance { Right, Centre, Left };

// The engine balance of each: hundredths of a dB taken off the other channel.
constexpr int32_t engineBalance(Balance balance)
{
    switch (balance) {
    case Balance::Right: return +10000;
    case Balance::Centre: return 0;
    case Balance::Left: return -10000;
    }
    return 0;
}

inline void setBalance(media::MediaControl& media, Balance balance)
{
    media.setBalance(engineBalance(balance));
}

}  // namespace levels

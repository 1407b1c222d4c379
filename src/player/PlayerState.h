#pragma once

#include "player/Unset.h"

#include <QString>

#include <cstdint>

// The player's state: the window's fields and the module-wide values. Plain data,
// owned by Form1 and handed to the subsystems that read and write it.
struct PlayerState {
    // Window fields.
    Unset<int16_t> volStep;       // 1..7, 1 loudest
    Unset<QString> volHex;        // one channel's level as hexadecimal digits
    Unset<QString> volCode;       // "&h" + volHex twice
    Unset<int> balanceChoice;     // 1, 2 or 3: the balance face chosen
    Unset<int> muteCount;         // 0 or 1
    Unset<double> durTotal;       // seconds
    Unset<int32_t> durMinutes;
    Unset<int32_t> durSeconds;    // 0..59
    Unset<double> durFraction;
    Unset<QString> durSecText;    // two digits
    Unset<double> playedPercent;
    Unset<double> knobOffset;     // pixels right of the knob's rest position
    Unset<int16_t> knobHeld;      // 1 while the knob is held
    Unset<float> grabX;           // pixels from the knob's left edge to the pointer at the press

    // Module-wide values.
    QString fileName;             // full path of the loaded file
    int16_t pressedButton = 0;    // 1 Open, 2 Play, 3 Stop
};

#include "player/Form1.h"

#include "playback/MediaControl.h"

#include <array>

// The startup sequence: run by Load, in this order, once the window and all its controls
// exist with their layout and before the window is first shown. No step looks at the
// result of another; a step that fails reports it and the next one runs all the same.
std::span<const Form1::StartupStep> Form1::startupSequence()
{
    static constexpr std::array kSteps = {
        StartupStep{"engine settings", &Form1::engineSettings},
    };
    return kSteps;
}

// The engine's two settings, 1018 first.
void Form1::engineSettings()
{
    mp9_.putSetting(playback::dispid::kSetting1018, true);
    mp9_.putSetting(playback::dispid::kSetting1017, true);
}

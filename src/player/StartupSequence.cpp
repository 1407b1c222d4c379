#include "player/Form1.h"

#include "levels/Balance.h"
#include "levels/VolumeSteps.h"
#include "playback/MediaControl.h"
#include "skin/Module4.h"
#include "skin/TransportFaces.h"

#include <array>

// The startup sequence: run by Load, in this order, once the window and all its controls
// exist with their layout and before the window is first shown. No step looks at the
// result of another; a step that fails reports it and the next one runs all the same.
std::span<const Form1::StartupStep> Form1::startupSequence()
{
    static constexpr std::array kSteps = {
        StartupStep{"outline",          &Form1::outline},
        StartupStep{"volume step 4",    &Form1::volumeStartup},
        StartupStep{"tray icon",        &Form1::trayIconStartup},
        StartupStep{"transport faces",  &Form1::transportFaces},
        StartupStep{"balance faces",    &Form1::balanceFaces},
        StartupStep{"engine settings",  &Form1::engineSettings},
    };
    return kSteps;
}

// The window's outline: its rectangle less every pixel of its persistent image in the key
// colour.
void Form1::outline()
{
    const QSizeF twips(layout::kForm.width * platform::kTwipsPerPixel, layout::kForm.height * platform::kTwipsPerPixel);
    skin::Module4::shapeWindow(*this, image(), twips, layout::kKeyColor);
}

void Form1::volumeStartup()
{
    levels::volumeStartup(state_, volumePanel_, mp9_);
}

// The tray icon is asked for here and shown once the first frame is on the screen:
// reaching the tray host (the session bus, then the X tray) takes longer than the rest of
// the sequence together, and nothing in the sequence or the first frame depends on it.
void Form1::trayIconStartup()
{
    connect(this, &platform::Form::firstFrameShown, this, [this] { tray_.add(); }, Qt::SingleShotConnection);
}

void Form1::transportFaces()
{
    skin::paintStartupFaces(pbuttonsFaces_, picpuseFaces_, strip());
}

void Form1::balanceFaces()
{
    levels::paintBalanceStartupFaces(picbalanceFaces_, strip());
}

// The engine's two settings, 1018 first.
void Form1::engineSettings()
{
    mp9_.putSetting(playback::dispid::kSetting1018, true);
    mp9_.putSetting(playback::dispid::kSetting1017, true);
}

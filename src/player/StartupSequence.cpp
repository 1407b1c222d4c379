#include "player/PlayerWindow.h"

#include "media/MediaControl.h"
#include "numbers/ScaleUnit.h"
#include "skin/WindowOutline.h"
#include "windowing/DeviceShape.h"

// Load: the startup sequence, in this order, once the window and all its controls exist
// with their layout and before the window is first shown. No step gives a result or looks
// at another's, so none holds up the next. What may be missing is met later, where it
// shows: without a tray host the window minimizes to the taskbar instead of hiding, and
// without a sound server the engine plays on its silent clock and the title says so.
void PlayerWindow::onLoad()
{
    shapeToArtwork();
    volumeSteps_.startup();
    askForTrayIcon();
    transportFaces_.paintStartup();
    balanceFaces_.paintStartup();
    setEngineEnding();
}

// The window's outline: its rectangle less every pixel of its persistent image in the key
// colour. On a scaled screen the X shape is set again at the screen's pixels: the mask is
// in logical ones, and the artwork of that scale has its outline at the device's.
void PlayerWindow::shapeToArtwork()
{
    const QSizeF twips(layout::kForm.width * platform::kTwipsPerPixel, layout::kForm.height * platform::kTwipsPerPixel);
    skin::shapeWindow(*this, image(), twips, skin::kKeyColor);
    const qreal ratio = devicePixelRatioF();
    if (ratio != 1)
        platform::shapeInDevicePixels(*this,
                                      skin::deviceOutline(image(), skin::pixelSize(twips), ratio, skin::kKeyColor));
}

// The tray icon comes with the first frame where a tray host is there to show it: it is
// added once the window has asked to be mapped, before that frame is painted, so that
// reaching the host (the session bus, then the X tray) runs while a window manager places
// the window. Where none was seen it is added once the frame is on the screen, to dock in
// a tray that comes later; whether the host goes away is followed from then on.
void PlayerWindow::askForTrayIcon()
{
    connect(
        this, &platform::Form::mapRequested, this,
        [this] {
            if (tray_.hostSeen())
                tray_.add();
        },
        Qt::SingleShotConnection);
    connect(
        this, &platform::Form::firstFrameShown, this,
        [this] {
            tray_.add();
            tray_.followHost();
        },
        Qt::SingleShotConnection);
}

// At the end of a file playback stops and the position returns to 0, so Play starts from
// the top again; rewinding is set first.
void PlayerWindow::setEngineEnding()
{
    media_.setRewindAtEnd(true);
    media_.setStopAtEnd(true);
}

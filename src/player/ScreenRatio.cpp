#include "player/PlayerWindow.h"

#include "pictures/PictureScale.h"
#include "windowing/DeviceShape.h"

// On a screen of another device pixel ratio the window takes the pictures of that ratio's
// scale, draws anew what it drew from them (the faces, the volume picture shown) and cuts
// its outline at the new screen's pixels. Between two ratios of one scale only the outline
// is cut again.
void PlayerWindow::followRatio(qreal ratio)
{
    const double scale = platform::pictureScaleFor(ratio);
    if (scale != image().devicePixelRatio()) {
        controls_.reloadPictures(scale);
        transportFaces_.paintStartup();
        balanceFaces_.repaint();
        volumePanel_.showAgain();
    }
    shapeToArtwork();
    // Qt hands the mask to the X server only when it changes: where the other scale's
    // pictures gave the same logical outline, the shape cut at the other screen's pixels
    // would stay. At 1 the mask is the shape.
    if (ratio == 1)
        platform::shapeInDevicePixels(*this, mask());
}

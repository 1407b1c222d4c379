#include "player/PlayerWindow.h"

#include "pictures/PictureScale.h"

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
}

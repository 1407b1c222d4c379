/*
 * Remembers the picture last asked for, so showAgain() can fetch it again.
 */
#include "player/VolumePanel.h"

#include "controls/Image.h"
#include "controls/ImageList.h"

void VolumePanel::showVolumePicture(int picture)
{
    shown_ = picture;
    volumePicture_.setPicture(volumePictures_.image(picture));
}

/*
 * Looks up a picture by number and puts it on the image control.
 */
#include "player/VolumePanel.h"

#include "platform/Image.h"
#include "platform/ImageList.h"

void VolumePanel::showVolumePicture(int picture)
{
    volumePicture_.setPicture(volumePictures_.image(picture));
}

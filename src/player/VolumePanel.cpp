#include "player/VolumePanel.h"

#include "platform/Image.h"
#include "platform/ImageList.h"

void VolumePanel::showVolumePicture(int picture)
{
    im_.setPicture(img_.image(picture));
}

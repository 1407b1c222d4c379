#include "player/PlaybackPanel.h"

#include "platform/Label.h"
#include "platform/OpenFileDialog.h"
#include "platform/PictureBox.h"
#include "platform/ScaleUnit.h"
#include "platform/TextBox.h"
#include "platform/Timer.h"

std::optional<QString> PlaybackPanel::chooseFile()
{
    return platform::openFileDialog(&c_.dialogOwner);
}

void PlaybackPanel::setTitle(const QString& caption)
{
    c_.lb.setCaption(caption);
}

void PlaybackPanel::setDurationTexts(const QString& lbtime, const QString& lbdur)
{
    c_.lbtime.setCaption(lbtime);
    c_.lbdur.setCaption(lbdur);
}

float PlaybackPanel::knobLeft() const
{
    return c_.ipos.left();
}

void PlaybackPanel::setKnobLeft(float left)
{
    c_.ipos.setLeft(left);
}

void PlaybackPanel::setKnobTimerEnabled(bool enabled)
{
    c_.tm3.setEnabled(enabled);
}

void PlaybackPanel::setReadoutInterval(int milliseconds)
{
    c_.tm2.setInterval(milliseconds);
}

void PlaybackPanel::setReadout(const QString& text)
{
    c_.txcu.setText(text);
}

float PlaybackPanel::titleLeft() const
{
    return c_.lb.left();
}

float PlaybackPanel::titleWidth() const
{
    return c_.lb.unitWidth();
}

void PlaybackPanel::setTitleLeft(float left)
{
    c_.lb.setLeft(left);
}

float PlaybackPanel::titleBoxWidth() const
{
    return float(c_.pic1.area().width()) * platform::kTwipsPerPixel;
}

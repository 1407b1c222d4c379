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

void PlaybackPanel::setTitle(const QString& text)
{
    c_.title.setCaption(text);
}

void PlaybackPanel::showDuration(const playback::DurationTexts& texts)
{
    c_.durationText.setCaption(texts.total);
    c_.durationSeconds.setCaption(texts.seconds);
}

float PlaybackPanel::knobLeft() const
{
    return c_.knob.left();
}

void PlaybackPanel::setKnobLeft(float left)
{
    c_.knob.setLeft(left);
}

void PlaybackPanel::setKnobFollowing(bool following)
{
    c_.knobTimer.setEnabled(following);
}

void PlaybackPanel::setElapsedInterval(int milliseconds)
{
    c_.elapsedTimer.setInterval(milliseconds);
}

void PlaybackPanel::showElapsed(const QString& text)
{
    c_.elapsedReadout.setText(text);
}

float PlaybackPanel::titleLeft() const
{
    return c_.title.left();
}

float PlaybackPanel::titleWidth() const
{
    return c_.title.unitWidth();
}

void PlaybackPanel::setTitleLeft(float left)
{
    c_.title.setLeft(left);
}

float PlaybackPanel::titleBoxWidth() const
{
    return float(c_.titleBox.area().width()) * platform::kTwipsPerPixel;
}

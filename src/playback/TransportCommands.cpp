#include "playback/TransportCommands.h"

#include "playback/DurationText.h"
#include "playback/KnobTrack.h"
#include "playback/Openf.h"

#include <QFileInfo>

#include <array>

namespace playback {
namespace {

using Command = void (*)(PlayerState&, MediaControl&, PlaybackView&);

// By pressedButton 1, 2, 3.
constexpr std::array<Command, 3> kTransportCommands{&openCommand, &playCommand, &stopCommand};

constexpr int kReadoutInterval = 1;  // ms; the timer ticks at the platform's floor

}  // namespace

void transportClick(PlayerState& state, MediaControl& mp9, PlaybackView& view)
{
    const int pressed = state.pressedButton;
    if (pressed >= 1 && pressed <= static_cast<int>(kTransportCommands.size()))
        kTransportCommands[pressed - 1](state, mp9, view);
}

void openCommand(PlayerState& state, MediaControl& mp9, PlaybackView& view)
{
    if (!openf(state, mp9, view))
        return;
    double duration = mp9.duration();
    if (duration > 0) {
        view.setTitle(state.fileName);
    } else {
        view.setTitle(cannotPlayMessage(state.fileName, mp9.errorText()));
        state.fileName.clear();
        duration = 0;
    }
    const DurationTexts texts = durationTexts(state, duration);
    view.setDurationTexts(texts.lbtime, texts.lbdur);
}

void playCommand(PlayerState& state, MediaControl& mp9, PlaybackView& view)
{
    if (state.fileName.isEmpty())
        return;
    mp9.play();
    view.setReadoutInterval(kReadoutInterval);
    view.setKnobLeft(kKnobStart);
    view.setKnobTimerEnabled(true);
}

void stopCommand(PlayerState&, MediaControl& mp9, PlaybackView& view)
{
    mp9.stop();
    mp9.putPosition(0.0);
    view.setKnobLeft(kKnobStart);
}

void pauseCommand(MediaControl& mp9)
{
    if (mp9.position() > 0)
        mp9.pause();
}

QString cannotPlayMessage(const QString& path, const QString& reason)
{
    const QString name = QFileInfo(path).fileName();
    const QString why = reason.isEmpty() ? QStringLiteral("it holds no sound") : reason;
    return QStringLiteral("Cannot play %1: %2").arg(name.isEmpty() ? path : name, why);
}

}  // namespace playback

#include "playback/DurationText.h"

#include "platform/Numbers.h"

#include <cmath>

namespace playback {

DurationTexts durationTexts(PlayerState& state, double duration)
{
    state.durTotal = std::isfinite(duration) ? duration : 0.0;
    state.durMinutes = static_cast<int32_t>(numbers::intDiv(state.durTotal, 60));
    state.durSeconds = static_cast<int32_t>(numbers::intMod(state.durTotal, 60));
    state.durFraction = state.durSeconds / 100.0;

    // The seconds' two digits: the text of durFraction after its "0." ("0.06" -> "06"),
    // except for the whole tens, whose fraction text has one digit ("0.1"), and for 0.
    const int32_t seconds = state.durSeconds;
    if (seconds == 0)
        state.durSecText = QStringLiteral("00");
    else if (seconds % 10 == 0)
        state.durSecText = numbers::numberText(seconds);
    else
        state.durSecText = numbers::numberText(state.durFraction).mid(2, 20);

    const int32_t minutes = state.durMinutes;
    return {numbers::numberText(minutes) + QStringLiteral(":") + state.durSecText.value() +
                QStringLiteral(" min."),
            numbers::numberText(60 * (minutes + seconds / 60.0))};
}

}  // namespace playback

#include "playback/DurationText.h"

#include "numbers/Numbers.h"

#include <cmath>

namespace playback {
namespace {

// Two digits of the seconds: the text of seconds / 100 after its "0." ("0.06" -> "06"),
// except for the whole tens, whose fraction text has one digit ("0.1"), and for 0.
QString twoDigitSeconds(int32_t seconds)
{
    if (seconds == 0)
        return QStringLiteral("00");
    if (seconds % 10 == 0)
        return numbers::numberText(seconds);
    return numbers::numberText(seconds / 100.0).mid(2, 20);
}

}  // namespace

DurationTexts durationTexts(double duration)
{
    const double total = std::isfinite(duration) ? duration : 0.0;
    const auto minutes = static_cast<int32_t>(numbers::intDiv(total, 60));
    const auto seconds = static_cast<int32_t>(numbers::intMod(total, 60));
    return {numbers::numberText(minutes) + QStringLiteral(":") + twoDigitSeconds(seconds) + QStringLiteral(" min."),
            numbers::numberText(60 * (minutes + seconds / 60.0))};
}

}  // namespace playback

/*
 * Reads the knob's place and the texts from a window screenshot by comparing pixels with a known
 * picture or with drawn candidates. Numbers go from number() through clearReading() to the text
 * reader, which scores each candidate within a fixed area. A rejected reading leaves its details
 * in the shared miss string, which a later success does not clear, so lastMiss() belongs right
 * after a failed text reading.
 */
#include "Readouts.h"

#include "Geometry.h"
#include "Reference.h"

namespace e2e::readouts {

namespace {

namespace g = e2e::geometry;

constexpr double kClearFit = 0.97;  // share of agreeing pixels for a clear reading

QString miss;

std::optional<QString> clearReading(const QImage& shot, const QRect& area, const QStringList& candidates,
                                    const text::Style& style)
{
    const text::Reading r = text::read(shot, area, candidates, style);
    // A tie between the two best candidates is rejected even at a perfect score, because taking
    // the first would be a guess.
    if (r.score >= kClearFit && r.runnerUp < r.score)
        return r.text;
    miss = QStringLiteral("best \"%1\" at %2, next at %3").arg(r.text).arg(r.score).arg(r.runnerUp);
    return std::nullopt;
}

std::optional<int> number(const QImage& shot, const QRect& area, const text::Style& style, int maxValue)
{
    const std::optional<QString> t = clearReading(shot, area, text::numbers(maxValue), style);
    return t ? std::optional<int>(t->toInt()) : std::nullopt;
}

}  // namespace

std::optional<int> knobLeft(const QImage& shot)
{
    static const QImage knob = reference::knob();
    // The band covers columns 120 to 319 and the picture is 19 wide, so x stops at 300, which
    // leaves column 319 for the knob's right border.
    for (int x = g::kKnobBand.left(); x + knob.width() < g::kKnobBand.right() + 1; ++x) {
        bool same = true;
        for (int y = 0; same && y < knob.height(); ++y) {
            for (int i = 0; same && i < knob.width(); ++i) {
                const QPoint p(x + i, g::kKnobTop + 1 + y);
                same = shot.rect().contains(p) && (shot.pixel(p) & 0xFFFFFF) == (knob.pixel(i, y) & 0xFFFFFF);
            }
        }
        if (same)
            return x - 1;
    }
    return std::nullopt;
}

std::optional<int> elapsed(const QImage& shot, int maxValue)
{
    return number(shot, g::kElapsedReadout, text::kElapsed, maxValue);
}

std::optional<int> total(const QImage& shot, int maxValue)
{
    return number(shot, g::kDurationSeconds, text::kTotal, maxValue);
}

std::optional<QString> duration(const QImage& shot, const QStringList& candidates)
{
    return clearReading(shot, g::kDurationText, candidates, text::kDuration);
}

double titleFit(const QImage& shot, const QString& t)
{
    return text::score(shot, g::kTitleArea, t, text::kTitle, text::Fit::Part);
}

QString lastMiss()
{
    return miss;
}

}  // namespace e2e::readouts

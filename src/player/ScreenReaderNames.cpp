/*
 * Tells screen readers what the window holds, working from the tables in layout. A first pass
 * names whole controls and adds the buttons drawn inside a box as parts of that box. The knob and
 * the volume picture then get their ranges, some controls lose their description, and the window
 * gets its first status. After that, showPlayState() looks up the text for a new play state and
 * announces it on the window.
 */
#include "player/ScreenReaderNames.h"

#include "player/AccessibleNames.h"
#include "player/Controls.h"

#include "controls/Announcements.h"
#include "controls/PictureBox.h"
#include "skin/BalanceFaces.h"
#include "skin/TransportFaces.h"

#include <QWidget>

using layout::FacePart;

namespace {

skin::FaceSpan spanOf(FacePart part)
{
    switch (part) {
    case FacePart::open: return skin::TransportFaces::spanOf(skin::TransportButton::Open);
    case FacePart::play: return skin::TransportFaces::spanOf(skin::TransportButton::Play);
    case FacePart::stop: return skin::TransportFaces::spanOf(skin::TransportButton::Stop);
    case FacePart::balanceRight: return skin::BalanceFaces::spanOf(skin::BalanceFace::Right);
    case FacePart::balanceCentre: return skin::BalanceFaces::spanOf(skin::BalanceFace::Centre);
    case FacePart::balanceLeft: return skin::BalanceFaces::spanOf(skin::BalanceFace::Left);
    case FacePart::none: break;
    }
    // Reached for FacePart::none, which stands for a whole control and so has no zone.
    return {};
}

// The part's place in the box's pixels: its zone's columns of the drawing area, full height.
QRect areaOf(platform::PictureBox& box, FacePart part)
{
    const skin::FaceSpan span = spanOf(part);
    const QWidget& area = box.area();
    const int left = int(span.low);
    // Both end columns belong to the zone, hence the 1 added: a span from 10 to 29 is 20 pixels
    // wide.
    const int width = int(span.high) - left + 1;
    // Adding the area's position turns columns of the drawing area into coordinates of the box
    // around it.
    return {area.pos() + QPoint(left, 0), QSize(width, area.height())};
}

QString text(std::string_view s)
{
    // The length is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

}  // namespace

void describeForScreenReaders(Controls& controls, platform::AccessibleRange knobRange,
                              platform::AccessibleRange volumeRange)
{
    for (const layout::AccessibleName& row : layout::kAccessibleNames) {
        QWidget& widget = *controls.widget(row.id);
        if (row.part == FacePart::none) {
            platform::describeForScreenReaders(widget, row.kind, text(row.name));
            continue;
        }
        // A part's row follows its box's row.
        if (platform::AccessibleTraits* box = platform::AccessibleTraits::of(&widget))
            box->parts.push_back({text(row.name), areaOf(controls.as<platform::PictureBox>(row.id), row.part)});
    }
    if (platform::AccessibleTraits* knob = platform::AccessibleTraits::of(controls.widget(layout::Ctl::knob)))
        knob->range = std::move(knobRange);
    if (platform::AccessibleTraits* volume =
            platform::AccessibleTraits::of(controls.widget(layout::Ctl::volumePicture)))
        volume->range = std::move(volumeRange);
    for (layout::Ctl id : layout::kWithoutDescription) {
        if (platform::AccessibleTraits* traits = platform::AccessibleTraits::of(controls.widget(id)))
            traits->description = QString();
    }
    // The first row of kPlayStateTexts supplies the starting status, so the order of that table
    // matters.
    if (platform::AccessibleTraits* window = platform::AccessibleTraits::of(controls.widget(layout::Ctl::window)))
        window->status =
            platform::AccessibleStatus{text(layout::kPlayStateName), text(layout::kPlayStateTexts[0].text)};
}

void showPlayState(Controls& controls, media::PlayStatus status)
{
    // A status without a row in the table announces nothing and leaves the previous text standing.
    for (const layout::PlayStateText& row : layout::kPlayStateTexts) {
        if (row.status == status)
            platform::announceStatus(*controls.widget(layout::Ctl::window), text(row.text));
    }
}

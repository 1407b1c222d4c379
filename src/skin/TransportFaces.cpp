#include "skin/TransportFaces.h"

#include "skin/FaceZone.h"
#include "skin/SpriteStrip.h"

#include "platform/MouseArgs.h"

#include <array>

namespace skin {
namespace {

// Strip x of the faces used here: one pixel right of a released cell's left edge for the
// Play, Stop and Pause released faces, so they line up with the box's 31-pixel pitch.
constexpr std::array<FaceCopy, 4> kStartupFaces{{
    {0, 0},     // pbuttons: Open released
    {31, 61},   // pbuttons: Play released
    {61, 121},  // pbuttons: Stop released
    {0, 181},   // picpuse: Pause released
}};

// The pressed layouts. Open pressed places its faces at 0, 30 and 60, touching; the
// others at 0, 31 and 61, leaving column 30 to the background colour.
constexpr std::array<FaceZone, 3> kTransportZones{{
    {0, 30, {{{0, 30}, {30, 61}, {60, 120}}}, 1},    // Open
    {31, 60, {{{31, 90}, {0, 0}, {61, 121}}}, 2},    // Play
    {61, 90, {{{61, 150}, {0, 0}, {31, 61}}}, 3},    // Stop
}};

// The released layout, by pressedButton 1, 2, 3: the same faces, in the order that puts
// the released face of the pressed button first.
constexpr std::array<std::array<FaceCopy, 3>, 3> kTransportReleased{{
    {{{0, 0}, {31, 61}, {61, 121}}},
    {{{31, 61}, {0, 0}, {61, 121}}},
    {{{61, 121}, {0, 0}, {31, 61}}},
}};

constexpr FaceCopy kPausePressed{0, 211};
constexpr FaceCopy kPauseReleased{0, 181};

void repaint(FaceBox& box, const QImage& strip, std::span<const FaceCopy> copies)
{
    box.clear();
    copyFaces(box.image(), strip, copies);
    box.refresh();
}

}  // namespace

void paintStartupFaces(FaceBox& pbuttons, FaceBox& picpuse, const QImage& strip)
{
    copyFaces(pbuttons.image(), strip, std::span(kStartupFaces).first(3));
    copyFaces(picpuse.image(), strip, std::span(kStartupFaces).last(1));
    pbuttons.refresh();
    picpuse.refresh();
}

void transportPress(FaceBox& pbuttons, const QImage& strip, int button, double x,
                    PlayerState& state)
{
    if (button != platform::kLeftButton)
        return;
    const FaceZone* zone = zoneAt(kTransportZones, x);
    if (!zone)
        return;
    repaint(pbuttons, strip, zone->copies);
    state.pressedButton = static_cast<int16_t>(zone->value);
}

void transportRelease(FaceBox& pbuttons, const QImage& strip, int button,
                      const PlayerState& state)
{
    if (button != platform::kLeftButton)
        return;
    const int pressed = state.pressedButton;
    if (pressed < 1 || pressed > static_cast<int>(kTransportReleased.size()))
        return;
    repaint(pbuttons, strip, kTransportReleased[pressed - 1]);
}

void pausePress(FaceBox& picpuse, const QImage& strip, int button)
{
    if (button != platform::kLeftButton)
        return;
    repaint(picpuse, strip, std::span(&kPausePressed, 1));
}

bool pauseRelease(FaceBox& picpuse, const QImage& strip, int button)
{
    if (button != platform::kLeftButton)
        return false;
    repaint(picpuse, strip, std::span(&kPauseReleased, 1));
    return true;
}

}  // namespace skin

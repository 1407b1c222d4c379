#include "skin/TransportFaces.h"

#include "skin/FaceZone.h"
#include "skin/SpriteStrip.h"

#include "input/MouseArgs.h"

#include <array>

namespace skin {
namespace {

// Strip x of the faces used here: one pixel right of a released cell's left edge for the
// Play, Stop and Pause released faces, so they line up with the box's 31-pixel pitch.
constexpr std::array<FaceCopy, 3> kTransportStartup{{
    {0, 0},     // Open released
    {31, 61},   // Play released
    {61, 121},  // Stop released
}};

// The pressed layouts. Open pressed places its faces at 0, 30 and 60, touching; the
// others at 0, 31 and 61, leaving column 30 to the background colour.
constexpr std::array<FaceZone<TransportButton>, 3> kTransportZones{{
    {0, 30, {{{0, 30}, {30, 61}, {60, 120}}}, TransportButton::Open},
    {31, 60, {{{31, 90}, {0, 0}, {61, 121}}}, TransportButton::Play},
    {61, 90, {{{61, 150}, {0, 0}, {31, 61}}}, TransportButton::Stop},
}};

// The released layout, by pressed button Open, Play, Stop: the same faces, in the order
// that puts the released face of the pressed button first.
constexpr std::array<std::array<FaceCopy, 3>, 3> kTransportReleased{{
    {{{0, 0}, {31, 61}, {61, 121}}},
    {{{31, 61}, {0, 0}, {61, 121}}},
    {{{61, 121}, {0, 0}, {31, 61}}},
}};

constexpr FaceCopy kPausePressed{0, 211};
constexpr FaceCopy kPauseReleased{0, 181};

}  // namespace

void TransportFaces::paintStartup()
{
    copyFaces(transportBox_.image(), strip_, kTransportStartup);
    copyFaces(pauseBox_.image(), strip_, std::span(&kPauseReleased, 1));
    transportBox_.refresh();
    pauseBox_.refresh();
}

FaceSpan TransportFaces::spanOf(TransportButton button)
{
    return skin::spanOf<TransportButton>(kTransportZones, button);
}

void TransportFaces::press(int mouseButton, double x)
{
    if (mouseButton != platform::kLeftButton)
        return;
    const auto* zone = zoneAt<TransportButton>(kTransportZones, x);
    if (!zone)
        return;
    repaintFaces(transportBox_, strip_, zone->copies);
    pressed_ = zone->button;
}

void TransportFaces::release(int mouseButton)
{
    if (mouseButton != platform::kLeftButton || !pressed_)
        return;
    repaintFaces(transportBox_, strip_, kTransportReleased[std::size_t(*pressed_)]);
}

void TransportFaces::pressPause(int mouseButton)
{
    if (mouseButton != platform::kLeftButton)
        return;
    repaintFaces(pauseBox_, strip_, std::span(&kPausePressed, 1));
}

bool TransportFaces::releasePause(int mouseButton)
{
    if (mouseButton != platform::kLeftButton)
        return false;
    repaintFaces(pauseBox_, strip_, std::span(&kPauseReleased, 1));
    return true;
}

}  // namespace skin

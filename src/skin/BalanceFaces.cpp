#include "skin/BalanceFaces.h"

#include "skin/FaceZone.h"
#include "skin/SpriteStrip.h"

#include "input/MouseArgs.h"

#include <array>

namespace skin {
namespace {

// Strip x of the faces, one pixel right of their cells' left edges: R 241/271,
// C 301/331, L 361/391 (released/pressed). The box's drawing area is 88 x 38, so the face
// at 61 shows 27 columns and every face 38 rows; column 30 keeps the background.
constexpr std::array<FaceCopy, 3> kBalanceStartup{{{0, 241}, {31, 331}, {61, 361}}};

constexpr std::array<FaceZone<BalanceFace>, 3> kBalanceZones{{
    {0, 30, {{{0, 271}, {31, 301}, {61, 361}}}, BalanceFace::Right},
    {31, 60, {{{0, 241}, {31, 331}, {61, 361}}}, BalanceFace::Centre},
    {61, 90, {{{0, 241}, {31, 301}, {61, 391}}}, BalanceFace::Left},
}};

}  // namespace

void BalanceFaces::paintStartup()
{
    copyFaces(balanceBox_.image(), strip_, kBalanceStartup);
    balanceBox_.refresh();
}

void BalanceFaces::repaint()
{
    if (!chosen_) {
        paintStartup();
        return;
    }
    for (const auto& zone : kBalanceZones) {
        if (zone.button == *chosen_)
            repaintFaces(balanceBox_, strip_, zone.copies);
    }
}

FaceSpan BalanceFaces::spanOf(BalanceFace face)
{
    return skin::spanOf<BalanceFace>(kBalanceZones, face);
}

void BalanceFaces::press(int mouseButton, double x)
{
    if (mouseButton != platform::kLeftButton)
        return;
    const auto* zone = zoneAt<BalanceFace>(kBalanceZones, x);
    if (!zone)
        return;
    repaintFaces(balanceBox_, strip_, zone->copies);
    chosen_ = zone->button;
}

}  // namespace skin

#include "levels/Balance.h"

#include "skin/FaceZone.h"
#include "skin/SpriteStrip.h"

#include "platform/MouseArgs.h"

namespace levels {
namespace {

// Strip x of the faces, one pixel right of their cells' left edges: R 241/271,
// C 301/331, L 361/391 (released/pressed). The box's drawing area is 88 x 38, so the face
// at 61 shows 27 columns and every face 38 rows; column 30 keeps the background.
constexpr std::array<skin::FaceCopy, 3> kStartupFaces{{{0, 241}, {31, 331}, {61, 361}}};

constexpr std::array<skin::FaceZone, 3> kBalanceZones{{
    {0, 30, {{{0, 271}, {31, 301}, {61, 361}}}, 1},   // R pressed
    {31, 60, {{{0, 241}, {31, 331}, {61, 361}}}, 2},  // C pressed
    {61, 90, {{{0, 241}, {31, 301}, {61, 391}}}, 3},  // L pressed
}};

}  // namespace

void paintBalanceStartupFaces(skin::FaceBox& picbalance, const QImage& strip)
{
    skin::copyFaces(picbalance.image(), strip, kStartupFaces);
    picbalance.refresh();
}

void balancePress(skin::FaceBox& picbalance, const QImage& strip, int button, double x,
                  PlayerState& state)
{
    if (button != platform::kLeftButton)
        return;
    const skin::FaceZone* zone = skin::zoneAt(kBalanceZones, x);
    if (!zone)
        return;
    picbalance.clear();
    skin::copyFaces(picbalance.image(), strip, zone->copies);
    picbalance.refresh();
    state.balanceChoice = zone->value;
}

void balanceClick(const PlayerState& state, playback::MediaControl& mp9)
{
    if (!state.balanceChoice.hasValue())
        return;
    const int choice = state.balanceChoice;
    if (choice >= 1 && choice <= static_cast<int>(kBalanceValues.size()))
        mp9.putBalance(kBalanceValues[choice - 1]);
}

}  // namespace levels

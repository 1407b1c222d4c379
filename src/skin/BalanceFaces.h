#pragma once

#include "skin/FaceBox.h"
#include "skin/FaceZone.h"

#include <QImage>

#include <optional>

namespace skin {

// The faces of the balance box, lettered R, C and L from left to right.
enum class BalanceFace { Right, Centre, Left };

// The faces of the balance box, painted from the sprite strip's persistent image `strip`.
// It remembers the face last pressed: the click that follows sets that balance.
class BalanceFaces {
public:
    BalanceFaces(FaceBox& balanceBox, const QImage& strip) : balanceBox_(balanceBox), strip_(strip) {}

    // Startup: R released, C pressed, L released, over the box's background. No face is
    // chosen by it, so the engine's balance stays as it is until the first press.
    void paintStartup();

    // Left press at x (pixels): the pressed layout of the face under x, which becomes the
    // chosen face. Other mouse buttons, and an x in no face, change nothing.
    void press(int mouseButton, double x);

    // The layout shown now drawn again (after the strip changed scale): that of the face
    // last pressed, or the startup one before the first press.
    void repaint();

    // Where a press lands on `face`: the x range of the box that presses it.
    static FaceSpan spanOf(BalanceFace face);

    // The face last pressed; none before the first left press inside one.
    std::optional<BalanceFace> chosen() const { return chosen_; }

private:
    FaceBox& balanceBox_;
    const QImage& strip_;
    std::optional<BalanceFace> chosen_;
};

}  // namespace skin

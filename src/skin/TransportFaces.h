#pragma once

#include "skin/FaceBox.h"
#include "skin/FaceZone.h"

#include <QImage>

#include <optional>

namespace skin {

// The buttons of the transport box, left to right at x 0, 31 and 61.
enum class TransportButton { Open, Play, Stop };

// The faces of the transport box and of the pause box, painted from the sprite strip's
// persistent image `strip`. It remembers the transport button last pressed: the click
// that follows the release runs that button's command.
class TransportFaces {
public:
    TransportFaces(FaceBox& transportBox, FaceBox& pauseBox, const QImage& strip)
        : transportBox_(transportBox), pauseBox_(pauseBox), strip_(strip)
    {
    }

    // Startup: Open, Play, Stop and Pause released, painted over the boxes' background; no
    // box is cleared first.
    void paintStartup();

    // Left press on the transport box at x (pixels): the pressed layout of the button under
    // x, which becomes the pressed button. Other mouse buttons, and an x in no button,
    // change nothing.
    void press(int mouseButton, double x);

    // Left release on the transport box, wherever the pointer is: the released layout of
    // the pressed button. Nothing before the first press of a button.
    void release(int mouseButton);

    // The transport button last pressed; none before the first left press inside one.
    std::optional<TransportButton> pressed() const { return pressed_; }

    // Where a press lands on `button`: the x range of the box that presses it.
    static FaceSpan spanOf(TransportButton button);

    // Left press on the pause box: the Pause pressed face.
    void pressPause(int mouseButton);

    // Left release on the pause box: the Pause released face. True when the caller is to
    // run the Pause command next (a left release), false for other mouse buttons.
    [[nodiscard]] bool releasePause(int mouseButton);

private:
    FaceBox& transportBox_;
    FaceBox& pauseBox_;
    const QImage& strip_;
    std::optional<TransportButton> pressed_;
};

}  // namespace skin

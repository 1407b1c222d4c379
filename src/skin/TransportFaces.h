#pragma once

#include "player/PlayerState.h"
#include "skin/FaceBox.h"

#include <QImage>

namespace skin {

// The faces of the transport box `pbuttons` (Open, Play, Stop at x 0, 31, 61) and of the
// pause box `picpuse`. `strip` is the sprite strip's persistent image.

// Startup: Open, Play, Stop and Pause released, painted over the boxes' background; no
// box is cleared first.
void paintStartupFaces(FaceBox& pbuttons, FaceBox& picpuse, const QImage& strip);

// Left press on `pbuttons` at x (pixels): the pressed layout of the zone under x, and
// pressedButton 1, 2 or 3. Other buttons, and an x in no zone, change nothing.
void transportPress(FaceBox& pbuttons, const QImage& strip, int button, double x,
                    PlayerState& state);

// Left release on `pbuttons`, wherever the pointer is: the released layout for
// pressedButton. Nothing while pressedButton is still 0.
void transportRelease(FaceBox& pbuttons, const QImage& strip, int button,
                      const PlayerState& state);

// Left press on `picpuse`: the Pause pressed face.
void pausePress(FaceBox& picpuse, const QImage& strip, int button);

// Left release on `picpuse`: the Pause released face. True when the caller is to run the
// Pause command next (a left release), false for other buttons.
[[nodiscard]] bool pauseRelease(FaceBox& picpuse, const QImage& strip, int button);

}  // namespace skin

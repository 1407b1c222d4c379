#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Places on the player window, in window pixels from its top-left corner (logical pixels;
// a scale factor multiplies them on the screen).
namespace e2e::geometry {

inline constexpr QSize kWindow{386, 331};

// Points to click.
inline constexpr QPoint kOpen{42, 116};
inline constexpr QPoint kPlay{72, 116};
inline constexpr QPoint kStop{102, 116};
inline constexpr QPoint kPause{315, 297};    // the pause box's drawing area centre
inline constexpr QPoint kBalanceR{45, 292};  // the balance box's faces, drawing area from (30,273)
inline constexpr QPoint kBalanceC{75, 292};
inline constexpr QPoint kBalanceL{104, 292};
inline constexpr QPoint kPlus{41, 165};          // "+": the volume panel's area (25,153) + (8,0), 17x25
inline constexpr QPoint kMinus{41, 236};         // "-": + (8,72), its top 23 rows show
inline constexpr QPoint kMute{104, 220};         // the mute button
inline constexpr QPoint kExit{368, 148};         // the exit button "X"
inline constexpr QPoint kHide{368, 188};         // the hide button "-"
inline constexpr QPoint kTitleStrip{60, 40};     // the drag strip, left of the radio icon
inline constexpr QPoint kBareSurface{200, 200};  // the window's own surface, no control on it

// Areas to look at.
inline constexpr QRect kTransportBox{27, 96, 90, 40};
inline constexpr QRect kPauseBoxArea{301, 278, 28, 38};
inline constexpr QRect kBalanceBoxArea{30, 273, 88, 38};
inline constexpr QRect kVolumePicture{49, 153, 53, 71};  // im's 53x71 picture
inline constexpr QRect kTitleArea{137, 121, 167, 23};    // the title box's drawing area
inline constexpr QRect kElapsedReadout{144, 288, 41, 26};
inline constexpr QRect kDurationSeconds{200, 291, 41, 21};
inline constexpr QRect kDurationText{214, 86, 66,
                                     20};             // the duration text, left of the masks icon, which it may overlap
inline constexpr QRect kKnobBand{120, 277, 200, 12};  // the knob's track, rows of the knob

// The knob: it is 21x12 with a one-pixel border round its 19x10 picture.
inline constexpr int kKnobRest = 130;
inline constexpr int kKnobEnd = 285;
inline constexpr int kKnobTop = 277;

// Cut-away points of the outline (transparent artwork), well away from its edges.
inline constexpr QPoint kCutTopLeft{5, 5};
inline constexpr QPoint kCutTitleGap{150, 72};  // the seven rows between title bar and body

}  // namespace e2e::geometry

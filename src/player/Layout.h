#pragma once

// The window and every control on it as they stand when the window loads. Positions and
// sizes are pixels of the container's drawing area (outer sizes); a container reports and
// takes its children's positions in its own unit, 15 twips to the pixel for twips.
//
// Each control has its name from the form layout (kFormNames) as its object name: this
// file is the one map between that layout and the code.

#include "drawing/Fonts.h"
#include "drawing/SystemColors.h"
#include "numbers/ScaleUnit.h"

#include <QtGlobal>

#include <array>
#include <cstdint>
#include <string_view>

// The tables below are aligned by hand, column under column.
// clang-format off
namespace layout {

using platform::ColorSpec;
using platform::Face;
using platform::FontSpec;
using platform::ScaleUnit;
using platform::SystemColor;
using platform::rgb;
using platform::sys;

// Every control, by its role. Window controls come in their stacking order (topmost
// first), then the children of the title box and of the volume panel, then the invisible
// ones.
enum class Ctl : uint8_t {
    window,
    notesBox, balanceBox, pauseBox, transportBox, spriteStrip, exitButton, hideButton, knob, titleBox,
    elapsedReadout, muteButton, volumePanel, radioIcon, durationText, masksIcon, dragStrip, timeLabel,
    balanceLabel, balanceBarHighlight, balanceBar, secondsLabel, mediaSite, durationSeconds, slashLabel,
    title,
    volumeLabel, volumeFrameLeft, volumeFrameTop, volumeFrameRight, volumeUp, volumeDown, volumePicture,
    titleTimer, elapsedTimer, knobTimer, volumePictures,
    kCount
};

inline constexpr std::size_t kControlCount = std::size_t(Ctl::kCount);

struct FormName {
    Ctl id;
    std::string_view name;
};

inline constexpr std::array<FormName, kControlCount> kFormNames{{
    //  role                      name in the form layout
    {Ctl::window,               "Form1"},
    {Ctl::notesBox,             "Picture2"},
    {Ctl::balanceBox,           "picbalance"},
    {Ctl::pauseBox,             "picpuse"},
    {Ctl::transportBox,         "pbuttons"},
    {Ctl::spriteStrip,          "pallbuttons"},
    {Ctl::exitButton,           "Command5"},
    {Ctl::hideButton,           "Command4"},
    {Ctl::knob,                 "ipos"},
    {Ctl::titleBox,             "pic1"},
    {Ctl::elapsedReadout,       "txcu"},
    {Ctl::muteButton,           "Command1"},
    {Ctl::volumePanel,          "Picture1"},
    {Ctl::radioIcon,            "Image1"},
    {Ctl::durationText,         "lbtime"},
    {Ctl::masksIcon,            "imgicon"},
    {Ctl::dragStrip,            "Label6"},
    {Ctl::timeLabel,            "Label5"},
    {Ctl::balanceLabel,         "Label3"},
    {Ctl::balanceBarHighlight,  "Line2"},
    {Ctl::balanceBar,           "Line1"},
    {Ctl::secondsLabel,         "Label4"},
    {Ctl::mediaSite,            "mp9"},
    {Ctl::durationSeconds,      "lbdur"},
    {Ctl::slashLabel,           "Label2"},
    {Ctl::title,                "lb"},
    {Ctl::volumeLabel,          "Label1"},
    {Ctl::volumeFrameLeft,      "Line5"},
    {Ctl::volumeFrameTop,       "Line4"},
    {Ctl::volumeFrameRight,     "Line3"},
    {Ctl::volumeUp,             "labplus"},
    {Ctl::volumeDown,           "labne"},
    {Ctl::volumePicture,        "im"},
    {Ctl::titleTimer,           "tm1"},
    {Ctl::elapsedTimer,         "tm2"},
    {Ctl::knobTimer,            "tm3"},
    {Ctl::volumePictures,       "img"},
}};

// The control's name in the form layout, its object name.
constexpr std::string_view formNameOf(Ctl c)
{
    return kFormNames[std::size_t(c)].name;
}

consteval bool namesFollowTheRoles()
{
    for (std::size_t i = 0; i < kFormNames.size(); ++i) {
        if (std::size_t(kFormNames[i].id) != i || kFormNames[i].name.empty())
            return false;
    }
    return true;
}
static_assert(namesFollowTheRoles(), "kFormNames has one row per control, in the order of Ctl");

struct Box {
    int left, top, width, height;
};

// Fonts by pixel size at 96 dpi: 8.25 pt = 11 px, 9.75 pt = 13 px, 13.5 pt = 18 px,
// 14.25 pt = 19 px.
inline constexpr FontSpec kSans11{Face::Sans, 11, false};
inline constexpr FontSpec kSans11Bold{Face::Sans, 11, true};
inline constexpr FontSpec kSans13Bold{Face::Sans, 13, true};
inline constexpr FontSpec kSans18{Face::Sans, 18, false};
inline constexpr FontSpec kSeven19Bold{Face::SevenSegment, 19, true};
inline constexpr FontSpec kInherit = platform::kContainerFont;

struct FormSpec {
    int width, height;  // client area, pixels (5790 x 4965 twips)
    ColorSpec back;
    std::string_view picture;
    std::string_view icon;
    FontSpec font;
    std::string_view title;
};

inline constexpr FormSpec kForm{386, 331, rgb(255, 0, 255), ":/artwork.gif", ":/radio.ico", kSans18, "Form1"};

enum class Border : bool { None, Flat };
enum class Sizing : bool { Fixed, ToContent };  // to the picture, or to the caption

// Picture boxes, all on the window; the foreground colour is window text for all.
struct PictureBoxRow {
    Ctl id;
    Box box;
    ColorSpec back;
    Border border;
    ScaleUnit unit;
    Sizing sizing;
    std::string_view picture;
    FontSpec font;
    std::string_view toolTip;
};

inline constexpr std::array kPictureBoxes = {
    //            role               left top   w    h   background                      border        unit              sizing             picture         font      tooltip
    PictureBoxRow{Ctl::transportBox, {27,  96,  90,  40}, sys(SystemColor::Desktop),     Border::None, ScaleUnit::Pixels, Sizing::Fixed,     "",             kInherit, ""},
    PictureBoxRow{Ctl::pauseBox,     {300, 277, 30,  40}, sys(SystemColor::MenuText),    Border::Flat, ScaleUnit::Twips,  Sizing::ToContent, "",             kInherit, "Puse"},
    PictureBoxRow{Ctl::balanceBox,   {29,  272, 90,  40}, sys(SystemColor::MenuText),    Border::Flat, ScaleUnit::Pixels, Sizing::ToContent, "",             kInherit, ""},
    PictureBoxRow{Ctl::spriteStrip,  {16,  512, 422, 42}, sys(SystemColor::Window),      Border::Flat, ScaleUnit::Pixels, Sizing::ToContent, ":/strip.bmp",  kInherit, ""},
    PictureBoxRow{Ctl::knob,         {128, 277, 21,  12}, sys(SystemColor::WindowFrame), Border::Flat, ScaleUnit::Pixels, Sizing::ToContent, ":/knob.gif",   kInherit, ""},
    PictureBoxRow{Ctl::titleBox,     {136, 120, 169, 25}, sys(SystemColor::WindowFrame), Border::Flat, ScaleUnit::Twips,  Sizing::Fixed,     "",             kSans11,  ""},
    PictureBoxRow{Ctl::volumePanel,  {24,  152, 97,  97}, sys(SystemColor::WindowFrame), Border::Flat, ScaleUnit::Twips,  Sizing::Fixed,     "",             kSans11,  ""},
    PictureBoxRow{Ctl::notesBox,     {130, 84,  33,  33}, sys(SystemColor::MenuText),    Border::Flat, ScaleUnit::Twips,  Sizing::Fixed,     ":/notes.ico",  kInherit, ""},
};

enum class Back : bool { Transparent, Opaque };
enum class Align : uint8_t { Left, Centre };
enum class Wrap : bool { No, Words };
enum class Pointer : uint8_t { Default, Move };  // Move: the system's four-way move pointer

struct LabelRow {
    Ctl id;
    Ctl container;
    Box box;
    std::string_view caption;
    ColorSpec fore;
    Back backStyle;
    ColorSpec back;
    FontSpec font;
    Align align;
    Sizing sizing;
    Wrap wrap;
    std::string_view toolTip;
    Pointer pointer;
};

inline constexpr std::array kLabels = {
    //       role                  container         left top  w   h    caption     text colour          back style         background                    font          align          sizing             wrap         tooltip pointer
    LabelRow{Ctl::title,           Ctl::titleBox,    {56,  0,   85,  16}, "Corvanta", rgb(0, 255, 255),   Back::Transparent, rgb(0, 0, 0),                 kSans13Bold,  Align::Centre, Sizing::ToContent, Wrap::No,    "",     Pointer::Default},
    LabelRow{Ctl::durationText,    Ctl::window,      {216, 88,  55,  16}, "0:0 min.", rgb(0, 255, 255),   Back::Transparent, rgb(0, 0, 0),                 kSans13Bold,  Align::Centre, Sizing::ToContent, Wrap::No,    "",     Pointer::Default},
    LabelRow{Ctl::durationSeconds, Ctl::window,      {200, 291, 41,  21}, "0",        rgb(0, 255, 255),   Back::Transparent, rgb(0, 0, 0),                 kSeven19Bold, Align::Centre, Sizing::Fixed,     Wrap::No,    "",     Pointer::Default},
    LabelRow{Ctl::slashLabel,      Ctl::window,      {184, 288, 17,  25}, "/",        rgb(192, 255, 255), Back::Transparent, rgb(0, 0, 0),                 kInherit,     Align::Centre, Sizing::Fixed,     Wrap::No,    "",     Pointer::Default},
    LabelRow{Ctl::secondsLabel,    Ctl::window,      {240, 288, 41,  25}, "sec.",     rgb(255, 255, 0),   Back::Transparent, rgb(0, 0, 0),                 kInherit,     Align::Centre, Sizing::Fixed,     Wrap::No,    "",     Pointer::Default},
    LabelRow{Ctl::timeLabel,       Ctl::window,      {168, 80,  57,  25}, "Time",     rgb(0, 255, 255),   Back::Opaque,      rgb(0, 0, 0),                 kInherit,     Align::Left,   Sizing::Fixed,     Wrap::No,    "",     Pointer::Default},
    LabelRow{Ctl::balanceLabel,    Ctl::window,      {32,  256, 89,  17}, "Balance",  rgb(128, 255, 255), Back::Opaque,      sys(SystemColor::MenuText),   kSans13Bold,  Align::Centre, Sizing::Fixed,     Wrap::No,    "",     Pointer::Default},
    LabelRow{Ctl::dragStrip,       Ctl::window,      {24,  24,  305, 33}, "",         rgb(0, 0, 0),       Back::Transparent, rgb(0, 0, 0),                 kInherit,     Align::Left,   Sizing::Fixed,     Wrap::No,    "",     Pointer::Move},
    LabelRow{Ctl::volumeLabel,     Ctl::volumePanel, {40,  80,  57,  25}, "Volume",   rgb(128, 255, 255), Back::Opaque,      sys(SystemColor::MenuText),   kSans13Bold,  Align::Left,   Sizing::Fixed,     Wrap::No,    "",     Pointer::Default},
    LabelRow{Ctl::volumeUp,        Ctl::volumePanel, {8,   0,   17,  25}, "+",        rgb(192, 255, 255), Back::Opaque,      sys(SystemColor::WindowText), kInherit,     Align::Left,   Sizing::Fixed,     Wrap::Words, "High", Pointer::Default},
    LabelRow{Ctl::volumeDown,      Ctl::volumePanel, {8,   72,  17,  25}, "-",        rgb(192, 255, 255), Back::Opaque,      sys(SystemColor::MenuText),   kInherit,     Align::Centre, Sizing::Fixed,     Wrap::No,    "low",  Pointer::Default},
};

enum class Look : bool { Raised, Flat };

// Command buttons, all on the window, in the graphical style; none is the default or the
// cancel button.
struct ButtonRow {
    Ctl id;
    Box box;
    std::string_view caption;
    ColorSpec face;
    FontSpec font;
    Look look;
};

inline constexpr std::array kButtons = {
    //        role             left top  w   h   caption  face colour         font         look
    ButtonRow{Ctl::muteButton, {88,  208, 33, 24}, "Mute", rgb(192, 255, 255), kSans11Bold, Look::Flat},
    ButtonRow{Ctl::exitButton, {360, 136, 17, 24}, "X",    rgb(0, 192, 192),   kInherit,    Look::Raised},
    ButtonRow{Ctl::hideButton, {360, 176, 17, 24}, "-",    rgb(0, 192, 192),   kInherit,    Look::Raised},
};

// The elapsed readout: a single-line text box on the window.
struct TextBoxSpec {
    Ctl id;
    Box box;
    std::string_view text;
    ColorSpec fore;
    ColorSpec back;
    FontSpec font;
    Align align;
};

inline constexpr TextBoxSpec kTextBox{Ctl::elapsedReadout, {144, 288, 41, 26}, "0", rgb(128, 255, 255), sys(SystemColor::MenuText), kSeven19Bold, Align::Centre};

// Images: no border, the picture at its natural size from the top-left corner.
struct ImageRow {
    Ctl id;
    Ctl container;
    Box box;
    std::string_view picture;
};

inline constexpr std::array kImages = {
    //       role                container         left top w   h   picture
    ImageRow{Ctl::radioIcon,     Ctl::window,      {176, 24, 32, 32}, ":/radio.ico"},
    ImageRow{Ctl::masksIcon,     Ctl::window,      {280, 80, 32, 32}, ":/masks.ico"},
    ImageRow{Ctl::volumePicture, Ctl::volumePanel, {24,  0,  65, 81}, ""},
};

// Lines: end points in pixels of the container, width in pixels.
struct LineRow {
    Ctl id;
    Ctl container;
    int x1, y1, x2, y2;
    ColorSpec color;
    int width;
};

inline constexpr std::array kLines = {
    //      role                      container         from      to        colour               width
    LineRow{Ctl::volumeFrameLeft,     Ctl::volumePanel, 16, 24,   16,  80,  rgb(0, 255, 255),    2},
    LineRow{Ctl::volumeFrameTop,      Ctl::volumePanel, 80, 8,    24,  8,   rgb(128, 255, 255),  2},
    LineRow{Ctl::volumeFrameRight,    Ctl::volumePanel, 80, 56,   80,  8,   rgb(0, 255, 255),    2},
    LineRow{Ctl::balanceBarHighlight, Ctl::window,      24, 248,  120, 248, rgb(192, 192, 255),  1},
    LineRow{Ctl::balanceBar,          Ctl::window,      24, 248,  120, 248, rgb(0, 0, 192),      9},
};

// Timers: invisible, all enabled at load.
struct TimerRow {
    Ctl id;
    int interval;  // ms; 0 does not tick
};

inline constexpr std::array kTimers = {
    TimerRow{Ctl::titleTimer, 60},   // scrolling title
    TimerRow{Ctl::elapsedTimer, 0},  // elapsed seconds; the first Play gives it 1 ms
    TimerRow{Ctl::knobTimer, 1},     // knob follows playback
};

// The media player's place, wholly below the window's bottom edge.
inline constexpr Box kMediaSite{24, 392, 209, 121};

// The volume pictures, an image list: seven pictures of 53 x 71, index n for volume step n.
inline constexpr std::array<std::string_view, 7> kVolumePictureFiles = {
    ":/volume1.bmp", ":/volume2.bmp", ":/volume3.bmp", ":/volume4.bmp",
    ":/volume5.bmp", ":/volume6.bmp", ":/volume7.bmp",
};

// Stacking within each container, topmost first. Windowless controls (labels, images,
// lines) lie beneath every windowed control of the same container whatever their place
// here; the builder takes care of that.
inline constexpr std::array kWindowStacking = {
    Ctl::notesBox, Ctl::balanceBox, Ctl::pauseBox, Ctl::transportBox, Ctl::spriteStrip, Ctl::exitButton,
    Ctl::hideButton, Ctl::knob, Ctl::titleBox, Ctl::elapsedReadout, Ctl::muteButton, Ctl::volumePanel,
    Ctl::radioIcon, Ctl::durationText, Ctl::masksIcon, Ctl::dragStrip, Ctl::timeLabel, Ctl::balanceLabel,
    Ctl::balanceBarHighlight, Ctl::balanceBar, Ctl::secondsLabel, Ctl::mediaSite, Ctl::durationSeconds,
    Ctl::slashLabel,
};
inline constexpr std::array kTitleBoxStacking = {Ctl::title};

// The labels that scroll through their container rather than stand in it.
inline constexpr std::array kScrollingCaptions = {Ctl::title};
inline constexpr std::array kVolumePanelStacking = {
    Ctl::volumeLabel, Ctl::volumeFrameLeft, Ctl::volumeFrameTop, Ctl::volumeFrameRight,
    Ctl::volumeUp, Ctl::volumeDown, Ctl::volumePicture,
};

// Tab order, positions 0 to 23. Labels never take the focus; the first control of the
// order that can take it has the focus when the window is first shown.
inline constexpr std::array kTabOrder = {
    Ctl::mediaSite, Ctl::titleBox, Ctl::title, Ctl::knob, Ctl::slashLabel, Ctl::durationSeconds,
    Ctl::secondsLabel, Ctl::elapsedReadout, Ctl::durationText, Ctl::hideButton, Ctl::exitButton,
    Ctl::spriteStrip, Ctl::transportBox, Ctl::volumePanel, Ctl::volumeDown, Ctl::volumeUp, Ctl::pauseBox,
    Ctl::balanceBox, Ctl::balanceLabel, Ctl::muteButton, Ctl::timeLabel, Ctl::dragStrip, Ctl::volumeLabel,
    Ctl::notesBox,
};

static_assert(kTabOrder.size() == 24);
static_assert(kWindowStacking.size() + kTitleBoxStacking.size() + kVolumePanelStacking.size() + 1 + kTimers.size() + 1
              == kControlCount);

}  // namespace layout
// clang-format on

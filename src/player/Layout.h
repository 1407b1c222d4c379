#pragma once

// The window and every control on it as they stand when the window loads. Positions and
// sizes are pixels of the container's drawing area (outer sizes); a container reports and
// takes its children's positions in its own unit, 15 twips to the pixel for twips.

#include "platform/Fonts.h"
#include "platform/ScaleUnit.h"
#include "platform/SystemColors.h"

#include <QtGlobal>

#include <array>
#include <cstdint>
#include <string_view>

namespace layout {

using platform::ColorSpec;
using platform::Face;
using platform::FontSpec;
using platform::ScaleUnit;
using platform::SystemColor;
using platform::rgb;
using platform::sys;

// Every control, by the player's own name. Window controls come in their stacking order
// (topmost first), then the children of pic1 and Picture1, then the invisible ones.
enum class Ctl : uint8_t {
    Form1,
    Picture2, picbalance, picpuse, pbuttons, pallbuttons, Command5, Command4, ipos, pic1, txcu,
    Command1, Picture1, Image1, lbtime, imgicon, Label6, Label5, Label3, Line2, Line1, Label4,
    mp9, lbdur, Label2,
    lb,
    Label1, Line5, Line4, Line3, labplus, labne, im,
    tm1, tm2, tm3, img,
    kCount
};

inline constexpr std::size_t kControlCount = std::size_t(Ctl::kCount);

inline constexpr std::array<std::string_view, kControlCount> kNames = {
    "Form1",
    "Picture2", "picbalance", "picpuse", "pbuttons", "pallbuttons", "Command5", "Command4", "ipos", "pic1", "txcu",
    "Command1", "Picture1", "Image1", "lbtime", "imgicon", "Label6", "Label5", "Label3", "Line2", "Line1", "Label4",
    "mp9", "lbdur", "Label2",
    "lb",
    "Label1", "Line5", "Line4", "Line3", "labplus", "labne", "im",
    "tm1", "tm2", "tm3", "img",
};

constexpr std::string_view nameOf(Ctl c)
{
    return kNames[std::size_t(c)];
}

struct Box {
    int left, top, width, height;
};

inline constexpr QRgb kKeyColor = 0xFFFF00FF;  // RGB(255,0,255): background and outline key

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
    //            name               left top   w    h   background                      border        unit              sizing             picture         font      tooltip
    PictureBoxRow{Ctl::pbuttons,    {27,  96,  90,  40}, sys(SystemColor::Desktop),     Border::None, ScaleUnit::Pixels, Sizing::Fixed,     "",             kInherit, ""},
    PictureBoxRow{Ctl::picpuse,     {300, 277, 30,  40}, sys(SystemColor::MenuText),    Border::Flat, ScaleUnit::Twips,  Sizing::ToContent, "",             kInherit, "Puse"},
    PictureBoxRow{Ctl::picbalance,  {29,  272, 90,  40}, sys(SystemColor::MenuText),    Border::Flat, ScaleUnit::Pixels, Sizing::ToContent, "",             kInherit, ""},
    PictureBoxRow{Ctl::pallbuttons, {16,  512, 422, 42}, sys(SystemColor::Window),      Border::Flat, ScaleUnit::Pixels, Sizing::ToContent, ":/strip.bmp",  kInherit, ""},
    PictureBoxRow{Ctl::ipos,        {128, 277, 21,  12}, sys(SystemColor::WindowFrame), Border::Flat, ScaleUnit::Pixels, Sizing::ToContent, ":/knob.gif",   kInherit, ""},
    PictureBoxRow{Ctl::pic1,        {136, 120, 169, 25}, sys(SystemColor::WindowFrame), Border::Flat, ScaleUnit::Twips,  Sizing::Fixed,     "",             kSans11,  ""},
    PictureBoxRow{Ctl::Picture1,    {24,  152, 97,  97}, sys(SystemColor::WindowFrame), Border::Flat, ScaleUnit::Twips,  Sizing::Fixed,     "",             kSans11,  ""},
    PictureBoxRow{Ctl::Picture2,    {130, 84,  33,  33}, sys(SystemColor::MenuText),    Border::Flat, ScaleUnit::Twips,  Sizing::Fixed,     ":/notes.ico",  kInherit, ""},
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
    //       name          container      left top  w   h   caption     text colour          back style         background                      font          align          sizing             wrap         tooltip pointer
    LabelRow{Ctl::lb,      Ctl::pic1,     {56,  0,  85, 16}, "Corvanta", rgb(0, 255, 255),   Back::Transparent, rgb(0, 0, 0),                   kSans13Bold,  Align::Centre, Sizing::ToContent, Wrap::No,    "",     Pointer::Default},
    LabelRow{Ctl::lbtime,  Ctl::Form1,    {216, 88, 55, 16}, "0:0 min.", rgb(0, 255, 255),   Back::Transparent, rgb(0, 0, 0),                   kSans13Bold,  Align::Centre, Sizing::ToContent, Wrap::No,    "",     Pointer::Default},
    LabelRow{Ctl::lbdur,   Ctl::Form1,    {200, 291, 41, 21}, "0",       rgb(0, 255, 255),   Back::Transparent, rgb(0, 0, 0),                   kSeven19Bold, Align::Centre, Sizing::Fixed,     Wrap::No,    "",     Pointer::Default},
    LabelRow{Ctl::Label2,  Ctl::Form1,    {184, 288, 17, 25}, "/",       rgb(192, 255, 255), Back::Transparent, rgb(0, 0, 0),                   kInherit,     Align::Centre, Sizing::Fixed,     Wrap::No,    "",     Pointer::Default},
    LabelRow{Ctl::Label4,  Ctl::Form1,    {240, 288, 41, 25}, "sec.",    rgb(255, 255, 0),   Back::Transparent, rgb(0, 0, 0),                   kInherit,     Align::Centre, Sizing::Fixed,     Wrap::No,    "",     Pointer::Default},
    LabelRow{Ctl::Label5,  Ctl::Form1,    {168, 80, 57, 25}, "Time",     rgb(0, 255, 255),   Back::Opaque,      rgb(0, 0, 0),                   kInherit,     Align::Left,   Sizing::Fixed,     Wrap::No,    "",     Pointer::Default},
    LabelRow{Ctl::Label3,  Ctl::Form1,    {32, 256, 89, 17}, "Balance",  rgb(128, 255, 255), Back::Opaque,      sys(SystemColor::MenuText),     kSans13Bold,  Align::Centre, Sizing::Fixed,     Wrap::No,    "",     Pointer::Default},
    LabelRow{Ctl::Label6,  Ctl::Form1,    {24,  24, 305, 33}, "",        rgb(0, 0, 0),       Back::Transparent, rgb(0, 0, 0),                   kInherit,     Align::Left,   Sizing::Fixed,     Wrap::No,    "",     Pointer::Move},
    LabelRow{Ctl::Label1,  Ctl::Picture1, {40,  80, 57, 25}, "Volume",   rgb(128, 255, 255), Back::Opaque,      sys(SystemColor::MenuText),     kSans13Bold,  Align::Left,   Sizing::Fixed,     Wrap::No,    "",     Pointer::Default},
    LabelRow{Ctl::labplus, Ctl::Picture1, {8,   0,  17, 25}, "+",        rgb(192, 255, 255), Back::Opaque,      sys(SystemColor::WindowText),   kInherit,     Align::Left,   Sizing::Fixed,     Wrap::Words, "High", Pointer::Default},
    LabelRow{Ctl::labne,   Ctl::Picture1, {8,   72, 17, 25}, "-",        rgb(192, 255, 255), Back::Opaque,      sys(SystemColor::MenuText),     kInherit,     Align::Centre, Sizing::Fixed,     Wrap::No,    "low",  Pointer::Default},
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
    //        name           left top  w   h   caption  face colour         font         look
    ButtonRow{Ctl::Command1, {88,  208, 33, 24}, "Mute", rgb(192, 255, 255), kSans11Bold, Look::Flat},
    ButtonRow{Ctl::Command5, {360, 136, 17, 24}, "X",    rgb(0, 192, 192),   kInherit,    Look::Raised},
    ButtonRow{Ctl::Command4, {360, 176, 17, 24}, "-",    rgb(0, 192, 192),   kInherit,    Look::Raised},
};

// The text box `txcu`, single line, on the window.
struct TextBoxSpec {
    Ctl id;
    Box box;
    std::string_view text;
    ColorSpec fore;
    ColorSpec back;
    FontSpec font;
    Align align;
};

inline constexpr TextBoxSpec kTextBox{Ctl::txcu, {144, 288, 41, 26}, "0", rgb(128, 255, 255), sys(SystemColor::MenuText), kSeven19Bold, Align::Centre};

// Images: no border, the picture at its natural size from the top-left corner.
struct ImageRow {
    Ctl id;
    Ctl container;
    Box box;
    std::string_view picture;
};

inline constexpr std::array kImages = {
    //       name          container      left top w   h   picture
    ImageRow{Ctl::Image1,  Ctl::Form1,    {176, 24, 32, 32}, ":/radio.ico"},
    ImageRow{Ctl::imgicon, Ctl::Form1,    {280, 80, 32, 32}, ":/masks.ico"},
    ImageRow{Ctl::im,      Ctl::Picture1, {24,  0,  65, 81}, ""},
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
    //      name       container      from      to         colour               width
    LineRow{Ctl::Line5, Ctl::Picture1, 16, 24,  16, 80,    rgb(0, 255, 255),    2},
    LineRow{Ctl::Line4, Ctl::Picture1, 80, 8,   24, 8,     rgb(128, 255, 255),  2},
    LineRow{Ctl::Line3, Ctl::Picture1, 80, 56,  80, 8,     rgb(0, 255, 255),    2},
    LineRow{Ctl::Line2, Ctl::Form1,    24, 248, 120, 248,  rgb(192, 192, 255),  1},
    LineRow{Ctl::Line1, Ctl::Form1,    24, 248, 120, 248,  rgb(0, 0, 192),      9},
};

// Timers: invisible, all enabled at load.
struct TimerRow {
    Ctl id;
    int interval;  // ms; 0 does not tick
};

inline constexpr std::array kTimers = {
    TimerRow{Ctl::tm1, 60},  // scrolling title
    TimerRow{Ctl::tm2, 0},   // elapsed seconds; the first Play gives it 1 ms
    TimerRow{Ctl::tm3, 1},   // knob follows playback
};

// The media player's place, wholly below the window's bottom edge.
inline constexpr Box kMediaSite{24, 392, 209, 121};

// The image list `img`: seven volume pictures of 53 x 71, index n for volume step n.
inline constexpr int kImageListWidth = 53;
inline constexpr int kImageListHeight = 71;
inline constexpr std::array<std::string_view, 7> kImageListPictures = {
    ":/volume1.bmp", ":/volume2.bmp", ":/volume3.bmp", ":/volume4.bmp",
    ":/volume5.bmp", ":/volume6.bmp", ":/volume7.bmp",
};

// Stacking within each container, topmost first. Windowless controls (labels, images,
// lines) lie beneath every windowed control of the same container whatever their place
// here; the builder takes care of that.
inline constexpr std::array kWindowStacking = {
    Ctl::Picture2, Ctl::picbalance, Ctl::picpuse, Ctl::pbuttons, Ctl::pallbuttons, Ctl::Command5,
    Ctl::Command4, Ctl::ipos, Ctl::pic1, Ctl::txcu, Ctl::Command1, Ctl::Picture1, Ctl::Image1,
    Ctl::lbtime, Ctl::imgicon, Ctl::Label6, Ctl::Label5, Ctl::Label3, Ctl::Line2, Ctl::Line1,
    Ctl::Label4, Ctl::mp9, Ctl::lbdur, Ctl::Label2,
};
inline constexpr std::array kPic1Stacking = {Ctl::lb};
inline constexpr std::array kPicture1Stacking = {
    Ctl::Label1, Ctl::Line5, Ctl::Line4, Ctl::Line3, Ctl::labplus, Ctl::labne, Ctl::im,
};

// Tab order, positions 0 to 23. Labels never take the focus; the first control of the
// order that can take it has the focus when the window is first shown.
inline constexpr std::array kTabOrder = {
    Ctl::mp9, Ctl::pic1, Ctl::lb, Ctl::ipos, Ctl::Label2, Ctl::lbdur, Ctl::Label4, Ctl::txcu,
    Ctl::lbtime, Ctl::Command4, Ctl::Command5, Ctl::pallbuttons, Ctl::pbuttons, Ctl::Picture1,
    Ctl::labne, Ctl::labplus, Ctl::picpuse, Ctl::picbalance, Ctl::Label3, Ctl::Command1,
    Ctl::Label5, Ctl::Label6, Ctl::Label1, Ctl::Picture2,
};

static_assert(kNames.size() == kControlCount);
static_assert(kTabOrder.size() == 24);
static_assert(kWindowStacking.size() + kPic1Stacking.size() + kPicture1Stacking.size() + 1 + kTimers.size() + 1
              == kControlCount);

}  // namespace layout

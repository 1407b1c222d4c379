/*
 * Pairs each control that has a widget with an accessible kind and a spoken name, in tables fixed
 * at compile time. A row is keyed by control and part: `none` is the control's own entry, any
 * other part a button drawn inside it. A check run by the compiler counts the rows against
 * hasWidget(), so a change to the controls that the table does not follow stops the build. Smaller
 * tables hold the words for the play state and the controls that go without a description.
 */
#pragma once

// What a screen reader is told of every control of the layout: its kind and its name,
// and the buttons drawn inside the picture boxes, each a part of its box.

#include "player/Layout.h"

#include "controls/AccessibleTraits.h"
#include "media/MediaControl.h"

#include <array>
#include <cstdint>
#include <string_view>

// clang-format off
namespace layout {

// A button drawn inside a picture box; `none` stands for the control itself.
enum class FacePart : uint8_t { none, open, play, stop, balanceRight, balanceCentre, balanceLeft };

// One row of the table, keyed by `id` and `part` together: transportBox has four rows, one for the
// box as a ButtonGroup and three for the buttons drawn in it.
struct AccessibleName {
    Ctl id;
    FacePart part;
    platform::AccessibleKind kind;
    // A view that owns no text; the rows point it at string literals, which live as long as the
    // program.
    std::string_view name;
};

using Kind = platform::AccessibleKind;

// The array's size is deduced from its rows, so there is no count to keep in step, but each row
// has to spell out its type for the deduction to work. A new control with a widget needs a row
// with FacePart::none; rows for drawn parts are not checked, so a forgotten one goes unnoticed by
// the compiler.
inline constexpr std::array kAccessibleNames = {
    //             role                       part                     kind                name
    AccessibleName{Ctl::window,               FacePart::none,          Kind::Window,       "Corvanta"},
    AccessibleName{Ctl::notesBox,             FacePart::none,          Kind::Picture,      "Notes"},
    AccessibleName{Ctl::balanceBox,           FacePart::none,          Kind::ButtonGroup,  "Balance buttons"},
    AccessibleName{Ctl::balanceBox,           FacePart::balanceRight,  Kind::Button,       "Balance right"},
    AccessibleName{Ctl::balanceBox,           FacePart::balanceCentre, Kind::Button,       "Balance centre"},
    AccessibleName{Ctl::balanceBox,           FacePart::balanceLeft,   Kind::Button,       "Balance left"},
    AccessibleName{Ctl::pauseBox,             FacePart::none,          Kind::Button,       "Pause"},
    AccessibleName{Ctl::transportBox,         FacePart::none,          Kind::ButtonGroup,  "Transport"},
    AccessibleName{Ctl::transportBox,         FacePart::open,          Kind::Button,       "Open"},
    AccessibleName{Ctl::transportBox,         FacePart::play,          Kind::Button,       "Play"},
    AccessibleName{Ctl::transportBox,         FacePart::stop,          Kind::Button,       "Stop"},
    AccessibleName{Ctl::spriteStrip,          FacePart::none,          Kind::Picture,      "Button faces"},
    AccessibleName{Ctl::exitButton,           FacePart::none,          Kind::Button,       "Exit"},
    AccessibleName{Ctl::hideButton,           FacePart::none,          Kind::Button,       "Hide to tray"},
    AccessibleName{Ctl::knob,                 FacePart::none,          Kind::Slider,       "Position"},
    AccessibleName{Ctl::titleBox,             FacePart::none,          Kind::Pane,         "Title box"},
    AccessibleName{Ctl::elapsedReadout,       FacePart::none,          Kind::EditableText, "Elapsed seconds"},
    AccessibleName{Ctl::muteButton,           FacePart::none,          Kind::Button,       "Mute"},
    AccessibleName{Ctl::volumePanel,          FacePart::none,          Kind::Pane,         "Volume panel"},
    AccessibleName{Ctl::radioIcon,            FacePart::none,          Kind::Picture,      "Radio"},
    AccessibleName{Ctl::durationText,         FacePart::none,          Kind::Readout,      "Duration"},
    AccessibleName{Ctl::masksIcon,            FacePart::none,          Kind::Picture,      "Masks"},
    AccessibleName{Ctl::dragStrip,            FacePart::none,          Kind::Grip,         "Move window"},
    AccessibleName{Ctl::timeLabel,            FacePart::none,          Kind::Label,        "Time"},
    AccessibleName{Ctl::balanceLabel,         FacePart::none,          Kind::Label,        "Balance"},
    AccessibleName{Ctl::balanceBarHighlight,  FacePart::none,          Kind::Line,         "Balance bar highlight"},
    AccessibleName{Ctl::balanceBar,           FacePart::none,          Kind::Line,         "Balance bar"},
    AccessibleName{Ctl::secondsLabel,         FacePart::none,          Kind::Label,        "sec."},
    AccessibleName{Ctl::mediaSite,            FacePart::none,          Kind::Pane,         "Media engine"},
    AccessibleName{Ctl::durationSeconds,      FacePart::none,          Kind::Readout,      "Duration in seconds"},
    AccessibleName{Ctl::slashLabel,           FacePart::none,          Kind::Label,        "/"},
    AccessibleName{Ctl::title,                FacePart::none,          Kind::Readout,      "Title"},
    AccessibleName{Ctl::volumeLabel,          FacePart::none,          Kind::Label,        "Volume"},
    AccessibleName{Ctl::volumeFrameLeft,      FacePart::none,          Kind::Line,         "Volume frame left"},
    AccessibleName{Ctl::volumeFrameTop,       FacePart::none,          Kind::Line,         "Volume frame top"},
    AccessibleName{Ctl::volumeFrameRight,     FacePart::none,          Kind::Line,         "Volume frame right"},
    AccessibleName{Ctl::volumeUp,             FacePart::none,          Kind::Button,       "Volume up"},
    AccessibleName{Ctl::volumeDown,           FacePart::none,          Kind::Button,       "Volume down"},
    AccessibleName{Ctl::volumePicture,        FacePart::none,          Kind::Slider,       "Volume level"},
};

// The play state, a status of the window that screen readers read out as it changes.
inline constexpr std::string_view kPlayStateName = "Play state";

// Ties one play status of the engine to the word for it.
struct PlayStateText {
    media::PlayStatus status;
    std::string_view text;
};

// Each row carries its status, so a reader can match on `status` and need not rely on the numeric
// order of the enumeration.
inline constexpr std::array kPlayStateTexts = {
    PlayStateText{media::PlayStatus::Stopped, "Stopped"},
    PlayStateText{media::PlayStatus::Playing, "Playing"},
    PlayStateText{media::PlayStatus::Paused,  "Paused"},
};

// Controls whose tooltip adds nothing a screen reader should say after the name (the
// pause box's tooltip is its name misspelt): they have no description.
inline constexpr std::array kWithoutDescription = {Ctl::pauseBox};

// The timers and the volume pictures have no widget, so nothing to show.
constexpr bool hasWidget(Ctl c)
{
    // The test lists the exceptions, so a newly added control counts as having a widget until it
    // is named here. It has to agree with Controls, which registers the timers and the volume
    // pictures with a null widget.
    return c != Ctl::titleTimer && c != Ctl::elapsedTimer && c != Ctl::knobTimer && c != Ctl::volumePictures;
}

// Goes through the control numbers and counts the rows that speak for each control itself. Being
// consteval, it runs in the compiler alone, so scanning the whole table once per control costs
// nothing at run time.
consteval bool everyControlNamedOnce()
{
    // Relies on the Ctl values running from 0 to kControlCount - 1 without a gap, as the slots in
    // Controls do.
    for (std::size_t i = 0; i < kControlCount; ++i) {
        std::size_t rows = 0;
        for (const AccessibleName& r : kAccessibleNames) {
            // Rows for drawn buttons do not count: balanceBox has four rows, but only the one with
            // FacePart::none is added, which gives 1.
            if (std::size_t(r.id) == i && r.part == FacePart::none)
                ++rows;
        }
        // Fails on a missing row (0 against 1), a doubled row (2 against 1) and a row for
        // something without a widget, such as a timer (1 against 0).
        if (rows != (hasWidget(Ctl(i)) ? 1u : 0u))
            return false;
    }
    return true;
}
static_assert(everyControlNamedOnce(), "kAccessibleNames names each control with a widget once");

}  // namespace layout
// clang-format on

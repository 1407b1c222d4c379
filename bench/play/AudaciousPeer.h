#pragma once

#include "Round.h"

#include <QTemporaryDir>

#include <string>
#include <vector>

namespace bench {

// A skinned peer: nothing loaded, then playing the track (also with a reader on the sink's monitor), paused and
// stopped, driven by its remote-control tool over the session bus.
class AudaciousPeer {
public:
    enum class Mode { Gtk, Qt };  // its two toolkits, each with a skinned interface
    // Makes its private configuration folder and selects the mode's skinned interface there.
    AudaciousPeer(const Setup& setup, Mode mode);
    bool skinned() const { return skinned_; }
    Round round() const;

private:
    std::vector<std::string> environment() const;

    const Setup& setup_;
    Mode mode_;
    QTemporaryDir config_;  // its XDG_CONFIG_HOME
    bool skinned_ = false;
};

}  // namespace bench

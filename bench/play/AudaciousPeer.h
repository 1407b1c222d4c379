#pragma once

#include "Round.h"

#include <QTemporaryDir>

#include <string>
#include <vector>

namespace bench {

// The skinned peer: nothing loaded, then playing the track, then paused, driven by its
// remote-control tool over the session bus.
class AudaciousPeer {
public:
    // Makes its private configuration folder and selects the skinned interface there.
    explicit AudaciousPeer(const Setup& setup);
    bool skinned() const { return skinned_; }
    Round round() const;

private:
    std::vector<std::string> environment() const;

    const Setup& setup_;
    QTemporaryDir config_;  // its XDG_CONFIG_HOME
    bool skinned_ = false;
};

}  // namespace bench

#pragma once

#include "Round.h"

#include <QTemporaryDir>

#include <string>
#include <vector>

namespace bench {

// The other skinned peer, in its default (skinned) interface: nothing loaded, then playing
// the track (also with a reader on the sink's monitor), paused and stopped, driven by its own command line, which
// passes each command to the running instance.
class QmmpPeer {
public:
    // Its configuration lives in a private home folder.
    explicit QmmpPeer(const Setup& setup) : setup_(setup) {}
    Round round() const;

private:
    std::vector<std::string> environment() const;
    bool command(const std::vector<std::string>& args) const;

    const Setup& setup_;
    QTemporaryDir home_;
};

}  // namespace bench

#pragma once

#include "engine/PlayState.h"
#include "engine/PositionReport.h"
#include "engine/PublishedTags.h"
#include "engine/error/EngineError.h"
#include "engine/output/SinkKind.h"

#include <atomic>
#include <cstdint>

namespace engine {

// What the engine's thread publishes and any thread reads.
struct Report {
    std::atomic<double> duration{0.0};  // seconds
    PositionReport position;
    std::atomic<PlayState> state{PlayState::NoFile};
    std::atomic<SinkKind> sink{SinkKind::None};
    std::atomic<EngineError> error{EngineError::None};
    // The device volume as last set from elsewhere: the count of those changes in the high
    // 32 bits, the level in the low ones.
    std::atomic<uint64_t> outsideLevel{0};
    // How many times playback has stopped at the end of a file (early or not).
    std::atomic<uint32_t> ends{0};
    // The tags of the file last opened or refused.
    PublishedTags tags;
    // The serial of the last open carried out; stored after what that open published.
    std::atomic<uint64_t> openedSerial{0};
};

}  // namespace engine

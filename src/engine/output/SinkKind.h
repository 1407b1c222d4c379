#pragma once

namespace engine {

// Where the sound goes: the sound server, or the silent real-time clock that stands in
// for it when no server can be reached.
enum class SinkKind : int { None, Pulse, Silent };

}  // namespace engine

#pragma once

namespace engine {

// What the engine is doing, as last published by its thread.
enum class PlayState : int { NoFile, Stopped, Playing, Paused };

}  // namespace engine

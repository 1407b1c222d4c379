#pragma once

#include "engine/Engine.h"

namespace enginetest {

// The options of an engine that plays on its silent clock, with no sound server.
inline engine::EngineOptions silentOutput()
{
    engine::EngineOptions o;
    o.output = engine::EngineOptions::Output::Silent;
    return o;
}

}  // namespace enginetest

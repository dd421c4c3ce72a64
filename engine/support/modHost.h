#pragma once
// The engine's side of the host hook: the host (desktop program, console)
// sets it on the engine, and the engine's long loops call LetHostRun.
#include <functional>

#include "fendrake/EngineHost.h"
#include "platform/HostHook.h"

namespace fendrake {

using platform::LetHostRun;

}  // namespace fendrake

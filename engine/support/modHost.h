#pragma once
// The engine's side of the host hook: the host (desktop program, console)
// sets it on the engine, and the engine's long loops call LetHostRun.
#include <functional>

#include "platform/HostHook.h"

namespace fendrake {

void SetEngineHostHook(std::function<void()> hook);
using platform::LetHostRun;

}  // namespace fendrake

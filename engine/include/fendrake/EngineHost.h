#pragma once
// The host hook of the engine library: the engine's long loops call it
// between steps. A host with a user interface sets it to stay responsive and
// to pass a stop request on to the generator (RequestAbort); the hook runs on
// the thread that drives the generator. Nullptr removes it.
#include <functional>

namespace fendrake {

void SetEngineHostHook(std::function<void()> hook);

}  // namespace fendrake

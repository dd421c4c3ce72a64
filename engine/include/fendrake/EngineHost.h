#pragma once
// The host hook of the engine library: the engine's long loops call it
// between steps. A host with a user interface sets it to stay responsive and
// to pass a stop request on to the generator (RequestAbort); the hook runs on
// the thread that drives the generator. Nullptr removes it.
#include <functional>

namespace fendrake {

void SetEngineHostHook(std::function<void()> hook);

// From now on an interrupt (SIGINT, SIGTERM) asks the engine to stop rather
// than ending the process half-way through writing: a child program it
// waits for is ended, no further file is read or output step run, the
// previous outputs stay, and the run fails as interrupted. A second
// interrupt ends the process at once.
void StopEngineOnInterrupt();
// The same stop asked for by a host from any thread (the wizard's window,
// while its worker waits on the help compiler or the PDF writer).
void RequestEngineStop();
// Whether such a stop was asked for.
bool EngineStopRequested();
// Forgets a stop request, for a host that starts another run after it.
void ClearEngineStopRequest();

}  // namespace fendrake

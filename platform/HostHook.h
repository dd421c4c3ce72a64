#pragma once
// "Let the host's message queue run": long loops call LetHostRun between
// steps, and a host that has a user interface sets a hook through which it
// stays responsive and sees a stop request. No hook does nothing. Each
// deliverable carries its own copy of the platform library, so a library
// that calls LetHostRun offers its host a setter of its own.
#include <functional>

namespace platform {

void SetHostHook(std::function<void()> hook);
void LetHostRun();

}  // namespace platform

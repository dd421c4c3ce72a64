#include "engine/support/modHost.h"

#include "platform/StopRequest.h"

namespace fendrake {

void SetEngineHostHook(std::function<void()> hook) { platform::SetHostHook(std::move(hook)); }

void StopEngineOnInterrupt() { platform::StopOnInterrupt(); }

bool EngineStopRequested() { return platform::StopRequested(); }

void ClearEngineStopRequest() { platform::ClearStopRequest(); }

}  // namespace fendrake

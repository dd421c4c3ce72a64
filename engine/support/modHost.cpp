#include "engine/support/modHost.h"

namespace fendrake {

void SetEngineHostHook(std::function<void()> hook) { platform::SetHostHook(std::move(hook)); }

}  // namespace fendrake

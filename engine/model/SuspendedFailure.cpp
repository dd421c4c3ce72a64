#include "engine/model/SuspendedFailure.h"

#include "engine/support/modErrorHandler.h"

namespace fendrake {

void LogSuspendedFailure(std::string_view source) noexcept {
  try {
    try {
      throw;
    } catch (const EngineError& e) {
      LogError(e.Number(), platform::T(source), e.Description());
    } catch (const std::exception& e) {
      LogError(platform::kErrInvalidCall, platform::T(source), platform::FromUtf8(e.what()));
    }
  } catch (...) {
    // Logging is best effort here; the caller goes on either way.
  }
}

}  // namespace fendrake

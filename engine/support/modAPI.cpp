#include "engine/support/modAPI.h"

#include "engine/support/modErrorHandler.h"
#include "platform/RelativePath.h"
#include "platform/OutOfMemory.h"

namespace fendrake::modAPI {

platform::Text GetRelativePath(platform::TextView strFrom, platform::TextView strTo) {
  try {
    return platform::RelativePath(strFrom, strTo);
  } catch (const std::exception& e) {
    platform::RethrowIfOutOfMemory();
    LogError(platform::kErrInvalidCall, platform::T("Fendrake"),
             PrefixedDescription("modAPI", "GetRelativePath", ErrorForm::Module, platform::FromUtf8(e.what())));
    return {};
  }
}

}  // namespace fendrake::modAPI

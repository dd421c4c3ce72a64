#include "engine/analysis/statements/BodyAnalysis.h"

namespace fendrake {

void ParseRaisedErrors(const ParseContext& ctx, CodeObject& object, TextView body) {
  if (!ctx.Setting().ParseRaiseErrors) return;
  object.RaiseErrors()->ParseDetails(object.Name, body);
}

ErrorDetailsPtr ReadRaisedErrors(const ParseContext& ctx, TextView objectName, TextView body) {
  if (!ctx.Setting().ParseRaiseErrors) return nullptr;
  auto errors = std::make_shared<ErrorDetails>();
  errors->ParseDetails(objectName, body);
  return errors;
}

}  // namespace fendrake

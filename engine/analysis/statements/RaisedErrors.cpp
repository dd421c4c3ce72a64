#include "engine/analysis/statements/BodyAnalysis.h"

namespace fendrake {

void ParseRaisedErrors(const ParseContext& ctx, CodeObject& object, TextView body) {
  if (!ctx.Setting().ParseRaiseErrors) return;
  object.RaiseErrors()->ParseDetails(object.Name, body);
}

}  // namespace fendrake

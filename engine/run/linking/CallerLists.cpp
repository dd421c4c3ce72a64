#include "engine/run/linking/CallerLists.h"

#include "engine/model/ObjectTypes.h"

namespace fendrake {

LinkDetails* CallerList(CodeObject& called, int32_t callerType) {
  switch (callerType) {
    case kTypeProcedure: return called.CallingProcedures().get();
    case kTypeTrigger: return called.CallingTriggers().get();
    // The function and procedure pages have a list of calling views; a view
    // that calls a function is shown there.
    case kTypeView: return called.CallingViews().get();
    case kTypeFunction: return called.CallingFunctions().get();
    case kTypeGenericBatch: return called.CallingGenerics().get();
    case kTypeReport: return called.UsedByReports().get();
    default: return nullptr;
  }
}

}  // namespace fendrake

#include "engine/run/ParseState.h"

namespace fendrake {

namespace {
constexpr int32_t kWorkingListLength = 100000;
}

AttributesPtr NewWorkingList(bool caseSensitive) {
  auto list = std::make_shared<Attributes>();
  list->SetCaseSensitive(caseSensitive);
  list->SetAttributeLength(kWorkingListLength);
  return list;
}

void ParseState::ResetForBatch(bool caseSensitive) {
  CurrentObjectName.clear();
  CurrentOverride = false;
  CurrentTransactional = false;
  CurrentUsesCursors = false;
  CurrentExecutes = false;
  CurrentChangesData = false;
  CurrentUsesTempTables = false;
  CurrentUsesExecuteSQL = false;
  CurrentDynamicContent = false;
  CurrentExecs = NewWorkingList(caseSensitive);
  CurrentReturnValues = NewWorkingList(caseSensitive);
  CurrentWorkingList = NewWorkingList(caseSensitive);
  CurrentResultSets = std::make_shared<ResultSets>();
  CurrentResultSets->SetCaseSensitive(caseSensitive);
}

}  // namespace fendrake

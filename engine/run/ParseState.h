#pragma once
// The working state of the object being parsed: what the batch classifier
// and the object parsers fill while they read one batch, and copy onto the
// object they document.
#include <memory>
#include <vector>

#include "engine/model/CodeObject.h"
#include "engine/model/LinkDetails.h"
#include "engine/model/ResultSets.h"
#include "fendrake/Attributes.h"
#include "platform/SharedText.h"

namespace fendrake {

struct ParseState {
  Text CurrentObjectName;
  bool CurrentOverride = false;

  // Replaced before each batch (ResetForBatch).
  AttributesPtr CurrentExecs;
  AttributesPtr CurrentReturnValues;
  AttributesPtr CurrentWorkingList;
  std::shared_ptr<ResultSets> CurrentResultSets;

  // Created anew by each parser before it parses an object; the per-batch
  // reset leaves them alone.
  std::shared_ptr<LinkDetails> CurrentDataSources;
  std::shared_ptr<LinkDetails> CurrentDataModifications;
  std::shared_ptr<LinkDetails> CurrentCalledFunctions;
  // The objects stored from the working state whose empty lists are let go
  // after the next batch.
  std::vector<std::weak_ptr<CodeObject>> StoredObjects;

  // Set by statement analysis; all False before each batch.
  bool CurrentTransactional = false;
  bool CurrentUsesCursors = false;
  bool CurrentExecutes = false;
  bool CurrentChangesData = false;
  bool CurrentUsesTempTables = false;
  bool CurrentUsesExecuteSQL = false;
  bool CurrentDynamicContent = false;

  // Set when the user declines to go on after a failed batch; the file
  // loop then stops.
  bool StopProcessing = false;
  // The "##PPH" texts of the project configuration joined by blanks.
  Text ProjectPageHeader;
  // The name of the file being read as the one text its objects share.
  platform::SharedText SourceFile;

  // Before each batch and each report data set: names, override and flags
  // cleared, the three working lists and the result sets replaced by new
  // empty ones that follow the case-sensitivity setting.
  void ResetForBatch(bool caseSensitive);
};

// A working list of the parsers: case sensitivity as the run's, long
// entries kept whole.
AttributesPtr NewWorkingList(bool caseSensitive);

}  // namespace fendrake

#pragma once
// What the batch classifier and the object parsers need of a documentation
// run: the settings they read, the working state of the object being parsed
// that they fill and hand to the objects they store, the parts of the model
// they add to, and the host's event sink. The run binds each member to its
// own storage (the analysis layer sees no run type), so the parsers work on
// the run's state itself.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/model/ErrorDetails.h"
#include "engine/model/FunctionDetails.h"
#include "engine/model/IndexDetails.h"
#include "engine/model/LinkDetails.h"
#include "engine/model/ProcDetails.h"
#include "engine/model/ResultSets.h"
#include "engine/model/Roles.h"
#include "engine/model/SynonymDetails.h"
#include "engine/model/TOCData.h"
#include "engine/model/TOCDataGroup.h"
#include "engine/model/TOCSections.h"
#include "engine/model/TableDetails.h"
#include "engine/model/TriggerDetails.h"
#include "engine/model/UDTDetails.h"
#include "engine/model/ViewDetails.h"
#include "fendrake/Attributes.h"
#include "fendrake/GeneratorSettings.h"
#include "fendrake/HTMLGeneratorEvents.h"
#include "platform/SharedText.h"

namespace fendrake {

// The seven flags that statement analysis sets on the object being parsed.
struct WorkingFlags {
  bool* Transactional;
  bool* UsesCursors;
  bool* Executes;
  bool* ChangesData;
  bool* UsesTempTables;
  bool* UsesExecuteSQL;
  bool* DynamicContent;
};

// A copy of the working state's list handles and flags, so that an object
// parsed in the middle of another (dynamic SQL) can leave the outer one's
// state as it found it.
struct WorkingSnapshot {
  Text ObjectName;
  bool Override = false;
  AttributesPtr Execs;
  AttributesPtr ReturnValues;
  AttributesPtr WorkingList;
  std::shared_ptr<ResultSets> ResultSetList;
  std::shared_ptr<LinkDetails> DataSources;
  std::shared_ptr<LinkDetails> DataModifications;
  std::shared_ptr<LinkDetails> CalledFunctions;
  bool Flags[7] = {};
};

struct ParseContext {
  // Settings (read only).
  const GeneratorSettings* Settings = nullptr;
  const bool* CaseSensitive = nullptr;
  const Text* FileName = nullptr;
  // FileName as one text that the objects read from the file share.
  platform::SharedText* SourceFile = nullptr;
  // Shown in the question that follows a failed batch.
  Text SupportAddress;

  // Working state of the object being parsed.
  Text* CurrentObjectName = nullptr;
  bool* CurrentOverride = nullptr;
  AttributesPtr* CurrentExecs = nullptr;
  AttributesPtr* CurrentReturnValues = nullptr;
  AttributesPtr* CurrentWorkingList = nullptr;
  std::shared_ptr<ResultSets>* CurrentResultSets = nullptr;
  std::shared_ptr<LinkDetails>* CurrentDataSources = nullptr;
  std::shared_ptr<LinkDetails>* CurrentDataModifications = nullptr;
  std::shared_ptr<LinkDetails>* CurrentCalledFunctions = nullptr;
  // The objects given the working state's lists, until their empty ones
  // are let go (none kept when unset).
  std::vector<std::weak_ptr<CodeObject>>* StoredObjects = nullptr;
  WorkingFlags Flags{};
  bool* StopProcessing = nullptr;
  const Text* ProjectPageHeader = nullptr;

  // The model the parsers fill.
  std::shared_ptr<ProcDetails>* DocumentedProcedures = nullptr;
  std::shared_ptr<ProcDetails>* DocumentedGenerics = nullptr;
  std::shared_ptr<ViewDetails>* DocumentedViews = nullptr;
  std::shared_ptr<TriggerDetails>* DocumentedTriggers = nullptr;
  std::shared_ptr<FunctionDetails>* DocumentedFunctions = nullptr;
  std::shared_ptr<TableDetails>* DocumentedTables = nullptr;
  // Keyed by table name, "." and index name.
  std::shared_ptr<IndexDetails>* DocumentedIndices = nullptr;
  std::shared_ptr<SynonymDetails>* DocumentedSynonyms = nullptr;
  std::shared_ptr<fendrake::Roles>* Roles = nullptr;
  // The engine's one type collection: columns and parameters of every
  // object find their types in it.
  std::shared_ptr<UDTDetails>* SharedUDTs = nullptr;
  // The database's own messages, keyed by number or exception name.
  std::shared_ptr<ErrorDetails>* SystemMessages = nullptr;
  std::shared_ptr<TOCData>* ObjectIndex = nullptr;
  std::shared_ptr<TOCSections>* CustomSections = nullptr;
  std::shared_ptr<TOCDataGroup>* CustomGroupData = nullptr;

  HTMLGeneratorEvents* Events = nullptr;

  const GeneratorSettings& Setting() const { return *Settings; }
  bool IsCaseSensitive() const { return *CaseSensitive; }
  const Text& CurrentFileName() const { return *FileName; }
  // The text is made again only when the run moves to another file.
  const platform::SharedText& CurrentFile() const {
    if (SourceFile->text() != *FileName) *SourceFile = platform::SharedText(*FileName);
    return *SourceFile;
  }
  HTMLGeneratorEvents& Sink() const { return *Events; }

  // Everything a new object starts from: no name, no override, the flags
  // cleared and new empty lists (the three link lists too).
  void StartObject() const;
  // New empty link lists only (what a parser makes before each object).
  void StartLinkLists() const;
  WorkingSnapshot Save() const;
  void Restore(const WorkingSnapshot& snapshot) const;
};

// Puts the working state back however the scope ends: an object parsed in
// the middle of another (a dynamic batch, a common table expression) works
// on lists of its own and leaves the outer one's as it found them.
class WorkingStateGuard {
 public:
  explicit WorkingStateGuard(const ParseContext& ctx) : ctx_(ctx), saved_(ctx.Save()) {}
  ~WorkingStateGuard() { ctx_.Restore(saved_); }
  WorkingStateGuard(const WorkingStateGuard&) = delete;
  WorkingStateGuard& operator=(const WorkingStateGuard&) = delete;

 private:
  const ParseContext& ctx_;
  WorkingSnapshot saved_;
};

// A working list of the parsers: case sensitivity as the run's, long entries
// kept whole.
AttributesPtr NewParserList(bool caseSensitive);
std::shared_ptr<LinkDetails> NewLinkList(bool caseSensitive);

}  // namespace fendrake

/*
 * Starts, saves and restores the working state of the object being parsed. The methods are const
 * yet change the run's state, because they write through the bound pointers, which must be set
 * before a call. Starting an object puts new lists in place of the old ones instead of emptying
 * them, so lists held by a snapshot keep their entries.
 */
#include "engine/analysis/ParseContext.h"

#include <array>

namespace fendrake {

namespace {
constexpr int32_t kParserListLength = 100000;

// Gives the flags one fixed order that starting, saving and restoring share; slot 3, for example,
// is ChangesData in all of them. A further flag needs a place here and a larger array in the
// snapshot too.
std::array<bool*, 7> FlagSlots(const WorkingFlags& flags) {
  return {flags.Transactional,  flags.UsesCursors,    flags.Executes,      flags.ChangesData,
          flags.UsesTempTables, flags.UsesExecuteSQL, flags.DynamicContent};
}
}  // namespace

AttributesPtr NewParserList(bool caseSensitive) {
  auto list = std::make_shared<Attributes>();
  list->SetCaseSensitive(caseSensitive);
  list->SetAttributeLength(kParserListLength);
  return list;
}

std::shared_ptr<LinkDetails> NewLinkList(bool caseSensitive) {
  auto list = std::make_shared<LinkDetails>();
  list->SetCaseSensitive(caseSensitive);
  return list;
}

void ParseContext::StartLinkLists() const {
  const bool cs = IsCaseSensitive();
  *CurrentDataSources = NewLinkList(cs);
  *CurrentDataModifications = NewLinkList(cs);
  *CurrentCalledFunctions = NewLinkList(cs);
}

void ParseContext::StartObject() const {
  const bool cs = IsCaseSensitive();
  CurrentObjectName->clear();
  *CurrentOverride = false;
  for (bool* flag : FlagSlots(Flags)) *flag = false;
  *CurrentExecs = NewParserList(cs);
  *CurrentReturnValues = NewParserList(cs);
  *CurrentWorkingList = NewParserList(cs);
  *CurrentResultSets = std::make_shared<ResultSets>();
  (*CurrentResultSets)->SetCaseSensitive(cs);
  StartLinkLists();
}

// Lists are saved as shared handles, not copied: entries added to a current list after this call
// also show after Restore, unless new lists were started first. The flags are copied by value.
WorkingSnapshot ParseContext::Save() const {
  WorkingSnapshot snapshot;
  snapshot.ObjectName = *CurrentObjectName;
  snapshot.Override = *CurrentOverride;
  snapshot.Execs = *CurrentExecs;
  snapshot.ReturnValues = *CurrentReturnValues;
  snapshot.WorkingList = *CurrentWorkingList;
  snapshot.ResultSetList = *CurrentResultSets;
  snapshot.DataSources = *CurrentDataSources;
  snapshot.DataModifications = *CurrentDataModifications;
  snapshot.CalledFunctions = *CurrentCalledFunctions;
  const auto slots = FlagSlots(Flags);
  for (size_t i = 0; i < slots.size(); ++i) snapshot.Flags[i] = *slots[i];
  return snapshot;
}

void ParseContext::Restore(const WorkingSnapshot& snapshot) const {
  *CurrentObjectName = snapshot.ObjectName;
  *CurrentOverride = snapshot.Override;
  *CurrentExecs = snapshot.Execs;
  *CurrentReturnValues = snapshot.ReturnValues;
  *CurrentWorkingList = snapshot.WorkingList;
  *CurrentResultSets = snapshot.ResultSetList;
  *CurrentDataSources = snapshot.DataSources;
  *CurrentDataModifications = snapshot.DataModifications;
  *CurrentCalledFunctions = snapshot.CalledFunctions;
  const auto slots = FlagSlots(Flags);
  for (size_t i = 0; i < slots.size(); ++i) *slots[i] = snapshot.Flags[i];
}

}  // namespace fendrake

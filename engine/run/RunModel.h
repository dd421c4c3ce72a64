#pragma once
// The object model of one run: a keyed collection per object kind for the
// current run and a reference set of the same kinds that an online run
// fills before it parses the scripted database, the message catalogue, the
// object index and the table-of-contents models. Every collection exists
// from the start, so that the case-sensitivity switch reaches each of them
// and no reader has to test for a missing list.
#include <array>
#include <memory>

#include "engine/model/ErrorDetails.h"
#include "engine/model/FunctionDetails.h"
#include "engine/model/IndexDetails.h"
#include "engine/model/ProcDetails.h"
#include "engine/model/ReportDetails.h"
#include "engine/model/Roles.h"
#include "engine/model/SynonymDetails.h"
#include "engine/model/TOCData.h"
#include "engine/model/TOCDataGroup.h"
#include "engine/model/TOCSections.h"
#include "engine/model/TableDetails.h"
#include "engine/model/TriggerDetails.h"
#include "engine/model/ViewDetails.h"
#include "platform/Text.h"

namespace fendrake {

// The object types the procedure collections are made with.
inline constexpr int32_t kProcedureCollectionType = 1;
inline constexpr int32_t kGenericCollectionType = 10;

struct ObjectCollections {
  // Every list, the procedure lists with their type codes.
  ObjectCollections();
  // Every keyed collection of the set that exists follows the switch.
  void SetCaseSensitive(bool value);

  std::shared_ptr<ProcDetails> DocumentedProcedures;  // object type 1
  std::shared_ptr<ProcDetails> DocumentedGenerics;    // object type 10
  std::shared_ptr<ViewDetails> DocumentedViews;
  std::shared_ptr<TriggerDetails> DocumentedTriggers;
  std::shared_ptr<FunctionDetails> DocumentedFunctions;
  std::shared_ptr<TableDetails> DocumentedTables;
  std::shared_ptr<IndexDetails> DocumentedIndices;
  std::shared_ptr<SynonymDetails> DocumentedSynonyms;
  std::shared_ptr<fendrake::Roles> Roles;
  std::shared_ptr<fendrake::ReportDetails> ReportDetails;
};

// The titles of the twelve standard contents sections, in page order; each
// is also the key of its section in the standard layout.
inline constexpr std::array<const char*, 12> kStandardSectionKeys = {
    "Stored procedures", "Generic batches", "Triggers", "User defined types",
    "Functions",         "Views",           "Indices",  "Tables",
    "Roles",             "Messages",        "Synonyms", "Reporting Services reports"};

struct RunModel {
  ObjectCollections Current;
  ObjectCollections Reference;

  // System messages keyed by number (SQL Server) or exception name
  // (Firebird), and the second message list of the online run.
  std::shared_ptr<ErrorDetails> SystemMessages = std::make_shared<ErrorDetails>();
  std::shared_ptr<ErrorDetails> ReferenceMessages = std::make_shared<ErrorDetails>();

  // Every documented object: key = its name in its kind's collection.
  std::shared_ptr<TOCData> ObjectIndex;

  std::shared_ptr<TOCSections> StandardSections;
  std::shared_ptr<TOCDataGroup> StandardGroupData;
  std::shared_ptr<TOCSections> CustomSections;
  std::shared_ptr<TOCDataGroup> CustomGroupData;
  bool StandardGroupsFirst = false;
  platform::Text SubordinateGroup;

  std::array<platform::Text, 12> StandardSectionCaptions = MakeSectionCaptions();

  static std::array<platform::Text, 12> MakeSectionCaptions();
};

}  // namespace fendrake

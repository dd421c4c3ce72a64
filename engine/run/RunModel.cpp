/*
 * Builds the empty lists of an object set, passes the case switch on to them and supplies the
 * default section captions. RunModel holds two such sets, Current and Reference, and each is
 * switched by its own call.
 */
#include "engine/run/RunModel.h"

namespace fendrake {

namespace {
ProcDetailsPtr NewProcDetails(int32_t objectType) {
  auto list = std::make_shared<ProcDetails>();
  list->SetObjectType(objectType);
  return list;
}
}  // namespace

ObjectCollections::ObjectCollections()
    : DocumentedProcedures(NewProcDetails(kProcedureCollectionType)),
      DocumentedGenerics(NewProcDetails(kGenericCollectionType)),
      DocumentedViews(std::make_shared<ViewDetails>()),
      DocumentedTriggers(std::make_shared<TriggerDetails>()),
      DocumentedFunctions(std::make_shared<FunctionDetails>()),
      DocumentedTables(std::make_shared<TableDetails>()),
      DocumentedIndices(std::make_shared<IndexDetails>()),
      DocumentedSynonyms(std::make_shared<SynonymDetails>()),
      Roles(std::make_shared<fendrake::Roles>()),
      ReportDetails(std::make_shared<fendrake::ReportDetails>()) {}

// No pointer is tested here, which relies on the constructor having filled all ten. A list that is
// swapped out must be replaced by another list, not by null.
void ObjectCollections::SetCaseSensitive(bool value) {
  DocumentedProcedures->SetCaseSensitive(value);
  DocumentedGenerics->SetCaseSensitive(value);
  DocumentedViews->SetCaseSensitive(value);
  DocumentedTriggers->SetCaseSensitive(value);
  DocumentedFunctions->SetCaseSensitive(value);
  DocumentedTables->SetCaseSensitive(value);
  DocumentedIndices->SetCaseSensitive(value);
  DocumentedSynonyms->SetCaseSensitive(value);
  Roles->SetCaseSensitive(value);
  ReportDetails->SetCaseSensitive(value);
}

// The captions start as the keys themselves, in the same order, so index 7 is "Tables" in both
// arrays.
std::array<platform::Text, 12> RunModel::MakeSectionCaptions() {
  std::array<platform::Text, 12> captions;
  for (size_t i = 0; i < captions.size(); ++i) captions[i] = platform::T(kStandardSectionKeys[i]);
  return captions;
}

}  // namespace fendrake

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
      DocumentedGenerics(NewProcDetails(kGenericCollectionType)) {}

void ObjectCollections::SetCaseSensitive(bool value) {
  DocumentedProcedures->SetCaseSensitive(value);
  DocumentedGenerics->SetCaseSensitive(value);
}

std::array<platform::Text, 12> RunModel::MakeSectionCaptions() {
  std::array<platform::Text, 12> captions;
  for (size_t i = 0; i < captions.size(); ++i) captions[i] = platform::T(kStandardSectionKeys[i]);
  return captions;
}

}  // namespace fendrake

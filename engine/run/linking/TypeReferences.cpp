#include "engine/run/linking/TypeReferences.h"

#include "engine/model/ObjectTypes.h"
#include "engine/model/UDTDetail.h"

namespace fendrake {

LinkDetails* ReferencingList(UDTDetail& type, int32_t objectType) {
  switch (objectType) {
    case kTypeTable:
      return type.ReferencingTables().get();
    case kTypeFunction:
      return type.ReferencingFunctions().get();
    case kTypeProcedure:
      return type.ReferencingProcedures().get();
    case kTypeView:
      return type.ReferencingViews().get();
    default:
      return nullptr;
  }
}

void AddTypeReference(UDTDetail& type, int32_t objectType, const LinkDetail* self) {
  if (!self) return;
  LinkDetails* list = ReferencingList(type, objectType);
  // Keyed by the name, like every copy of a link, also when the page
  // builder made its self link outside a list.
  if (list) list->Add(self->ObjectName, self->Description, self->IndexKeyString);
}

}  // namespace fendrake

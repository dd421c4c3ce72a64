#pragma once
// What every documented object kind (procedure, table, view, ...) carries:
// its name and description, where its collection stores it, its page key
// and page name, and the fields of its page head. A kind derives from it,
// sets its type code and adds its own fields; sub-collections are
// shared_ptr members created on first read, so a copy shares them.
#include <cstdint>
#include <memory>

#include "engine/model/ObjectKeys.h"
#include "fendrake/Attributes.h"

namespace fendrake {

// Creates a sub-collection on first read.
template <class T>
std::shared_ptr<T>& EnsureCreated(std::shared_ptr<T>& slot) {
  if (!slot) slot = std::make_shared<T>();
  return slot;
}

class DocumentedObject {
 public:
  explicit DocumentedObject(int32_t objectType = 0) : ObjectType(objectType) {}
  virtual ~DocumentedObject() = default;
  DocumentedObject(const DocumentedObject&) = default;
  DocumentedObject& operator=(const DocumentedObject&) = default;

  Text Name;
  Text Description;
  Text CollectionKey;
  int32_t IndexKey = 0;  // 0 for an object that was never stored
  int32_t IconIndex = 0;
  int32_t ObjectType = 0;
  Text SourceFilename;
  Text Source;
  Text PageHeader;
  bool Exclude = false;
  Text XMLSource;
  Text EMSource;
  Text Example;
  Text SeeAlso;
  bool Override = false;
  Text ExRef;

  AttributesPtr& SeeAlsoList() { return EnsureCreated(seeAlsoList_); }
  // Without creating it (writers skip an absent list).
  const AttributesPtr& SeeAlsoListIfAny() const { return seeAlsoList_; }

  // Empty for most kinds; "_" and the owner's page key for a temporary
  // table or CTE that belongs to another object.
  virtual Text IndexKeySuffix() const { return {}; }
  Text IndexKeyString() const { return PageKey(ObjectType, IndexKey, IndexKeySuffix()); }
  Text HTMLFileName() const { return PageFileName(IndexKeyString()); }
  virtual HRefForm LinkForm() const { return HRefForm::ClassLink; }
  virtual Text HRef() const { return PageLink(LinkForm(), HTMLFileName(), Name); }

 private:
  AttributesPtr seeAlsoList_;
};

}  // namespace fendrake

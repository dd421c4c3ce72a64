#pragma once
// One documented index of a table or view. An index has a page but no
// link of its own: its table's page lists it.
#include <memory>

#include "engine/model/DocumentedObject.h"
#include "engine/model/ObjectTypes.h"
#include "fendrake/Attributes.h"

namespace fendrake {

class IndexDetail : public DocumentedObject {
 public:
  IndexDetail() : DocumentedObject(kTypeIndex) {}

  bool Unique = false;
  // 0 clustered, 1 nonclustered or not stated.
  int32_t Clustering = 0;
  Text TableName;
  bool IsXML = false;

  // key = the column as written (a sort word stays part of it), value empty
  AttributesPtr& Columns() { return EnsureCreated(columns_); }
  const AttributesPtr& ColumnsIfAny() const { return columns_; }

  HRefForm LinkForm() const override { return HRefForm::None; }

  // The index's element: its columns first (each with the index's
  // description), then the common children.
  void AsXML(const XmlNode& element) const;

  // Applies the help tags addressed to the object by its name.
  void AddHelp(TextView helpText);

  // The copy of AddIndex: the column list is shared; related objects and
  // the XML source start empty.
  static std::shared_ptr<IndexDetail> CopyOf(IndexDetail& from);

 private:
  AttributesPtr columns_;
};

using IndexDetailPtr = std::shared_ptr<IndexDetail>;

}  // namespace fendrake

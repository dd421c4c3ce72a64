#pragma once
// What every documented object kind (procedure, table, view, ...) carries:
// its name and description, where its collection stores it, its page key
// and page name, and the fields of its page head. A kind derives from it,
// sets its type code and adds its own fields; sub-collections are
// shared_ptr members created on first read, so a copy shares them.
#include <cstdint>
#include <memory>

#include <string_view>

#include "engine/model/ObjectKeys.h"
#include "engine/model/RareText.h"
#include "engine/model/SourceText.h"
#include "engine/model/modXMLHelper.h"
#include "fendrake/Attributes.h"
#include "platform/SharedText.h"

namespace fendrake {

// Creates a sub-collection on first read.
template <class T>
std::shared_ptr<T>& EnsureCreated(std::shared_ptr<T>& slot) {
  if (!slot) slot = std::make_shared<T>();
  return slot;
}

// What becomes of an object's source HTML once its pages are written: it
// waits for the XML document in compact form, or is let go when no document
// follows (a large project keeps no copy of every page's source then).
enum class WrittenSource { KeptForXML, Released };

// An empty list held only in slot reads the same as none: a later read
// through the slot's accessor makes an equal one (a list set apart by its
// case rule stays).
template <class List>
void ReleaseIfEmpty(std::shared_ptr<List>& slot) {
  static const bool kFreshCaseSensitive = List().CaseSensitive();
  if (slot && slot.use_count() == 1 && slot->Count() == 0 && slot->CaseSensitive() == kFreshCaseSensitive) {
    slot.reset();
  }
}

class DocumentedObject {
 public:
  explicit DocumentedObject(int32_t objectType = 0) : ObjectType(objectType) {}
  virtual ~DocumentedObject() = default;
  DocumentedObject(const DocumentedObject&) = default;
  DocumentedObject& operator=(const DocumentedObject&) = default;

  Text Name;
  // Empty for most objects of a large project.
  RareText Description;
  Text CollectionKey;
  int32_t IndexKey = 0;  // 0 for an object that was never stored
  int32_t IconIndex = 0;
  int32_t ObjectType = 0;
  // Beside the numbers, where they take no room of their own.
  bool Exclude = false;
  bool Override = false;
  // The file the object was read from: one text that every object read
  // from the file shares.
  platform::SharedText SourceFilename;
  SourceText Source;
  RareText PageHeader;
  // The source as HTML; the local objects of one owner share one. Kept
  // compacted once the object's pages are written.
  platform::SharedText XMLSource;
  void SettleXMLSource(WrittenSource fate) {
    if (fate == WrittenSource::KeptForXML) {
      XMLSource.Compact();
    } else {
      XMLSource.clear();
    }
  }
  RareText EMSource;
  RareText Example;
  RareText SeeAlso;
  RareText ExRef;
  // A local object's (CTE's, temporary table's) owner's source: one text
  // shared by the local objects of the owner rather than a copy of the
  // whole batch in each. The object's Source holds it only while the
  // object's pages are written.
  std::shared_ptr<const Text> OwnerSource;
  // The object has a source of its own or one it shares with its owner.
  bool HasSource() const { return !Source.empty() || (OwnerSource && !OwnerSource->empty()); }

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

  // Writes the object into its element in the common order: "name", the
  // kind's own attributes, "file", "ObjectType", "icon", "IndexKey", the
  // kind's trailing attributes; then "Source", "Header", "Example" (when not
  // empty), "Description", the kind's lists, "RelatedObjects" and the kind's
  // later lists.
  void AsXML(const XmlNode& element) const;

 protected:
  // The class name in error descriptions ("ViewDetail::AsXML::...").
  virtual std::string_view ClassName() const { return "DocumentedObject"; }
  // The kind's flags and values, between "name" and "file".
  virtual void WriteOwnAttributes(const XmlNode& element) const {}
  // The kind's flags and values after "IndexKey".
  virtual void WriteTrailingAttributes(const XmlNode& element) const {}
  // The kind's list containers, after "Description".
  virtual void WriteLists(const XmlNode& element) const {}
  // The kind's list containers that follow "RelatedObjects".
  virtual void WriteLaterLists(const XmlNode& element) const {}

  // One container element named name holding the list's members; nothing
  // for an absent or empty list.
  template <class List>
  static void WriteList(const XmlNode& parent, std::string_view name, const std::shared_ptr<List>& list) {
    if (list && list->Count() > 0) list->AsXML(AddElement(parent, platform::T(name)));
  }
  // "RelatedObjects" with one "Object" per related object; nothing when
  // there are none. For kinds that write their element in their own order.
  void WriteRelatedObjects(const XmlNode& element) const;

 private:

  AttributesPtr seeAlsoList_;
};

}  // namespace fendrake

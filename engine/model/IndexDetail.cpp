/*
 * Copies an index, writes it as an XML element and applies its help tags. The column list is made
 * on first use: CopyOf forces it into being, while AsXML is const and reads it only if it exists.
 */
#include "engine/model/IndexDetail.h"

#include "engine/model/DetailCopy.h"
#include "engine/model/HelpSteps.h"
#include "engine/model/XMLPartWriter.h"
#include "engine/support/modErrorHandler.h"

namespace fendrake {

std::shared_ptr<IndexDetail> IndexDetail::CopyOf(IndexDetail& from) {
  // Makes the list before the copy. A null pointer would be copied as null, and each index would
  // then make its own list on first use instead of sharing one.
  from.Columns();
  return CopyWithoutPageState(from);
}

void IndexDetail::AsXML(const XmlNode& element) const {
  using platform::T;
  Guarded("IndexDetail", "AsXML", [&] {
    element.setAttribute(T("name"), Name);
    element.setAttribute(T("override"), XMLBoolean(Override));
    element.setAttribute(T("unique"), XMLBoolean(Unique));
    element.setAttribute(T("clustered"), platform::ToText(Clustering));
    element.setAttribute(T("TableName"), TableName);
    element.setAttribute(T("file"), SourceFilename);
    element.setAttribute(T("ObjectType"), platform::ToText(ObjectType));
    element.setAttribute(T("icon"), platform::ToText(IconIndex));
    element.setAttribute(T("IndexKey"), IndexKeyString());
    element.setAttribute(T("IsXML"), XMLBoolean(IsXML));
    // Added even when no column list was ever made; the element then has no Column children.
    const XmlNode columns = AddElement(element, T("Columns"));
    if (columns_) {
      for (const AttributeItemPtr& column : columns_->Items()) {
        const XmlNode node = AddElement(columns, T("Column"));
        node.setAttribute(T("name"), column->Key);
        AddElement(node, T("Description"), Description);
      }
    }
    if (!XMLSource.empty()) AddHeldTextElement(element, T("Source"), XMLSource);
    if (!PageHeader.empty()) AddElement(element, T("Header"), PageHeader);
    if (!Example.empty()) AddElement(element, T("Example"), Example);
    AddElement(element, T("Description"), Description);
    WriteRelatedObjects(element);
  });
}

void IndexDetail::AddHelp(TextView helpText) {
  // With examples false, the example reader is skipped and Example stays as it was; see-also names
  // are still appended.
  Guarded("IndexDetail", "AddHelp", [&] { ApplyObjectHelp(*this, HelpSteps{"IXD", false, true}, helpText); });
}

}  // namespace fendrake

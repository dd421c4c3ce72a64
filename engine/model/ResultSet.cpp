#include "engine/model/ResultSet.h"

#include "engine/model/modXMLHelper.h"
#include "engine/support/modErrorHandler.h"

namespace fendrake {

void ResultSet::SetCaseSensitive(bool value) {
  caseSensitive_ = value;
  DataSources()->SetCaseSensitive(value);
}

void ResultSet::AsXML(const platform::XmlNode& element) const {
  using platform::T;
  Guarded("ResultSet", "AsXML", [&] {
    const platform::XmlNode columns = AddElement(element, T("Columns"));
    if (parameterizedColumns_ && parameterizedColumns_->Count() > 0) {
      parameterizedColumns_->AsXML(columns, "Column");
    } else if (columns_) {
      for (const AttributeItemPtr& column : columns_->Items()) {
        const platform::XmlNode node = AddElement(columns, T("Column"));
        node.setAttribute(T("name"), column->Key);
        AddElement(node, T("Description"), column->Value);
      }
    }
    element.setAttribute(T("index"), Key);
    AddElement(element, T("Description"), Description);
    if (dataSources_ && dataSources_->Count() > 0) dataSources_->AsXML(AddElement(element, T("DataSources")));
  });
}

}  // namespace fendrake

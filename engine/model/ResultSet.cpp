#include "engine/model/ResultSet.h"

#include <optional>

#include "engine/model/XMLHelperContext.h"
#include "engine/model/XMLPartWriter.h"
#include "engine/model/modXMLHelper.h"
#include "engine/support/ObjectNames.h"
#include "engine/support/ScanText.h"
#include "engine/support/XmlDom.h"
#include "engine/support/modErrorHandler.h"

namespace fendrake {
namespace {

// Columns built into a document and written at a time.
constexpr int32_t kColumnsAtATime = 4096;

void AddColumnElement(const XmlNode& columns, TextView name, const Text& description) {
  const XmlNode node = AddElement(columns, platform::T("Column"));
  node.setAttribute(platform::T("name"), Text(name));
  AddElement(node, platform::T("Description"), description);
}

// The columns' elements, written a few thousand at a time from documents
// of their own: a select list of millions of columns would otherwise stand
// in the part's document whole, at hundreds of bytes an element.
void WriteColumnElements(const ResultColumns& list, const platform::XmlSink& sink) {
  std::optional<XmlDocument> document;
  XmlNode holder;
  int32_t held = 0;
  const auto writeHeld = [&] {
    for (const XmlNode& element : holder.childNodes()) platform::WriteSplicedXmlUtf8(element, {}, {}, sink);
    document.reset();
    holder = {};
    held = 0;
  };
  list.ForEach([&](TextView name, const Text& description) {
    if (!document) {
      document = CreateXmlDocument(CurrentXMLContext().DOMProgID);
      holder = document->createElement(platform::T("Columns"));
    }
    const SharedDocumentScope shared(*document);
    AddColumnElement(holder, name, description);
    if (++held == kColumnsAtATime) writeHeld();
  });
  if (document) writeHeld();
}

}  // namespace

LinkDetailsPtr& ResultSet::DataSources() {
  if (!dataSources_) {
    dataSources_ = std::make_shared<LinkDetails>();
    dataSources_->SetCaseSensitive(caseSensitive_);
  }
  return dataSources_;
}

void ResultSet::AddDataSourcesTo(LinkDetails& list) const {
  if (dataSources_) list.AddLinkDetails(*dataSources_);
}

void ResultSet::SetCaseSensitive(bool value) {
  caseSensitive_ = value;
  if (dataSources_) dataSources_->SetCaseSensitive(value);
}

void ResultSet::ReleaseEmptyLists() {
  ReleaseIfEmpty(parameterizedColumns_);
  ReleaseIfEmpty(dataSources_);
}

namespace {

using platform::T;

Text CleanedName(TextView name) {
  Text cleaned(name);
  size_t removed = 0;
  GetCleanedObjectName(cleaned, removed);
  return cleaned;
}

bool IsQuoted(TextView name) { return StartsWith(name, U'[') || StartsWith(name, U'"') || StartsWith(name, U'\''); }

}  // namespace

void ResultSet::AddColumn(TextView column, TextView description, TextView objectName, bool skip) {
  if (skip) return;
  try {
    const Text object(objectName);
    // The column of a nested scalar sub-query holds the text of every
    // level inside it: built only for a log that takes the line.
    if (EngineLog().Enabled(32)) {
      WriteLog(T("Column [") + LogQuote(column) + T("] added to result set for object [") + object + T("]"), 32);
    }
    TextView text = TrimView(column);
    if (text.size() < 2 && text != U"*" && !SilentMode) {
      WriteLog(T("Column [") + LogQuote(column) + T("] was possibly misread, but will be added in object [") + object +
                   T("]"),
               0);
    }
    if (EndsWith(text, U';')) text = TrimView(text.substr(0, text.size() - 1));
    ResultColumnsPtr& columns = Columns();
    const Text next = platform::ToText(columns->Count() + 1);
    Text first, owner, last;
    Text name;
    // A call or any expression in parentheses names no column; a
    // parenthesis inside a bracketed or quoted alias («[Size (MB)]») is
    // part of the name.
    if (StartsWith(text, U'@') || ListOpening(text) != TextView::npos) {
      name = T("Unnamed column #") + next;
      if (!SilentMode) {
        WriteLog(
            T("Adding column [") + LogQuote(text) + T("] converted to [") + name + T("] in object [") + object + T("]"),
            0);
      }
    } else {
      GetTriplet(text, first, owner, last, objectName);
      const bool quoted = IsQuoted(text);
      // The column's own part loses its quoting however the reference
      // begins: b.[A] and [A] name the same column A.
      if (last != U"*") {
        name = IsQuoted(last) ? CleanedName(last) : last;
      } else {
        const Text qualifier = GetAlias(text, objectName);
        name = qualifier.empty() ? (quoted ? Text() : T("*")) : CleanedName(qualifier) + T(".*");
      }
    }
    if (name.empty()) name = last;
    if (name.empty()) {
      if (!SilentMode) {
        WriteLog(T("Object [") + object + T("] contains a result set column which parses as NULL.  This column was "
                                          "not added."),
                 0);
      }
      return;
    }
    if (columns->Exists(name)) {
      const Text renamed = name + T(" #") + next;
      if (!SilentMode) {
        WriteLog(T("Adding duplicate column [") + name + T("] converted to [") + renamed + T("] in object [") +
                     object + T("]"),
                 0);
      }
      name = renamed;
    }
    columns->Add(name, description);
  } catch (...) {
    RaiseWithPrefix("ResultSet", "AddColumn");
  }
}

void ResultSet::AsXML(const platform::XmlNode& element) const {
  using platform::T;
  Guarded("ResultSet", "AsXML", [&] {
    const platform::XmlNode columns = AddElement(element, T("Columns"));
    if (parameterizedColumns_ && parameterizedColumns_->Count() > 0) {
      parameterizedColumns_->AsXML(columns, "Column");
    } else if (columns_ && columns_->Count() > 0) {
      const bool deferred = DeferContent(
          columns, [list = columns_](const platform::XmlSink& sink) { WriteColumnElements(*list, sink); });
      if (!deferred) {
        columns_->ForEach([&](TextView name, const Text& description) { AddColumnElement(columns, name, description); });
      }
    }
    element.setAttribute(T("index"), Key);
    AddElement(element, T("Description"), Description);
    if (dataSources_ && dataSources_->Count() > 0) dataSources_->AsXML(AddElement(element, T("DataSources")));
  });
}

}  // namespace fendrake

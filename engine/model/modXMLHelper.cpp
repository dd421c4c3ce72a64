/*
 * Loads, queries, transforms and builds XML through the document and style sheet of the current
 * context. Readers start from the given node or the shared document, select by XPath and return an
 * empty or default value when nothing matches. Writers create their nodes with the shared
 * document, so the document meant to receive them should be installed first, as
 * SharedDocumentScope does. Most operations run inside Guarded, which is given the module and
 * operation name.
 */
#include "engine/model/modXMLHelper.h"

#include "engine/model/XMLHelperContext.h"
#include "engine/support/XmlDom.h"
#include "engine/support/HelpBlocks.h"
#include "engine/support/Masking.h"
#include "engine/support/modErrorHandler.h"

namespace fendrake {

using platform::T;

namespace {

constexpr std::string_view kModule = "modXMLHelper";
constexpr int32_t kErrLoad = platform::kErrInvalidCall;  // 5

Text LoadFailure(TextView kind, TextView path, const platform::XmlParseError& error) {
  return T("Error loading ") + Text(kind) + T(" file [") + Text(path) + T("].  Error occured at line [") +
         platform::ToText(error.Line) + T("], with the description of [") + error.reason +
         T("], and source code of [") + error.srcText + T("].");
}

// The node to read from: the given one, else the shared document's (none
// when there is no shared document).
XmlNode ReadBase(const XmlNode& node) {
  if (node) return node;
  auto& context = CurrentXMLContext();
  return context.Document ? context.Document->AsNode() : XmlNode();
}

bool HasMarkupCharacter(TextView text) {
  return text.find_first_of(U"<>&") != TextView::npos;
}

// Pieces that each fit in one character-data section: "]]>" cannot stand
// inside one, so it is cut between "]]" and ">".
std::vector<Text> CDataPieces(TextView text) {
  static const Text kEnd = T("]]>");
  std::vector<Text> pieces;
  size_t start = 0;
  for (size_t hit = text.find(kEnd); hit != TextView::npos; hit = text.find(kEnd, hit + 1)) {
    // Each piece keeps the "]]" and the next one starts at ">". For "a]]>b" the hit is 1, the
    // first piece is characters 0 to 2, "a]]", and the last is ">b". A text without the sequence,
    // even an empty one, gives a single piece.
    pieces.emplace_back(text.substr(start, hit + 2 - start));
    start = hit + 2;
  }
  pieces.emplace_back(text.substr(start));
  return pieces;
}

XmlDocument NewDocument() { return CreateXmlDocument(CurrentXMLContext().DOMProgID); }

// A missing node and an empty one both give an empty text; a caller that must tell them apart has
// to select the node itself, as GetBooleanAttributeValue does.
Text SelectedText(const XmlNode& from, TextView xpath) {
  XmlNode hit = from.selectSingleNode(xpath);
  return hit ? hit.text() : Text();
}

}  // namespace

XmlDocument GetDocument(bool force) {
  auto& context = CurrentXMLContext();
  // With no shared document yet, force makes no difference: the new document becomes the shared
  // one.
  if (!context.Document) {
    context.Document = NewDocument();
    return *context.Document;
  }
  return force ? NewDocument() : *context.Document;
}

void ReleaseDocument() { CurrentXMLContext().Document.reset(); }

SharedDocumentScope::SharedDocumentScope(XmlDocument document) {
  auto& context = CurrentXMLContext();
  // The earlier document may be none; the destructor then restores that state, and the next
  // GetDocument creates a new one.
  previous_ = std::move(context.Document);
  context.Document = std::move(document);
}

SharedDocumentScope::~SharedDocumentScope() { CurrentXMLContext().Document = std::move(previous_); }

void LoadDocument(TextView path) {
  XmlDocument document = GetDocument(false);
  const bool loaded = document.Load(path);
  // Set before the result is checked, so the shared document has its selection language even when
  // the load fails. It stays the shared document after a failure.
  document.setProperty(T("SelectionLanguage"), T("XPath"));
  if (!loaded) LogAndRaise(kErrLoad, Text(), LoadFailure(T("XML"), path, document.parseError()));
}

XmlDocument CreateStyleSheet() {
  auto& context = CurrentXMLContext();
  context.StyleSheet = NewDocument();
  return *context.StyleSheet;
}

void LoadStyleSheet(TextView fileName) {
  auto& context = CurrentXMLContext();
  // The style sheet object is reused but its file is loaded on each call, so the last name loaded
  // is the one in force.
  if (!context.StyleSheet) CreateStyleSheet();
  const Text path = context.InstallationFolder + Text(fileName);
  if (!context.StyleSheet->Load(path)) {
    LogAndRaise(kErrLoad, Text(), LoadFailure(T("XSL"), path, context.StyleSheet->parseError()));
  }
}

void ReleaseStyleSheet() { CurrentXMLContext().StyleSheet.reset(); }

XmlNode TransformNodes(TextView fileName, TextView xpath, const XmlNode& node) {
  return Guarded(kModule, "TransformNodes", [&]() -> XmlNode {
    auto& context = CurrentXMLContext();
    // A shared document is required even when node is given.
    if (!context.Document) return {};
    XmlDocument result = NewDocument();
    // This replaces whatever the shared style sheet held before.
    LoadStyleSheet(fileName);
    const XmlNode source = node ? node : context.Document->AsNode();
    source.transformNodeToObject(*context.StyleSheet, result);
    // The returned node belongs to the result document, not the shared one.
    return result.selectSingleNode(xpath);
  }, ErrorForm::Module);
}

Text GetElementValue(TextView xpath) {
  return Guarded(kModule, "GetElementValue", [&]() -> Text {
    const XmlNode base = ReadBase({});
    const XmlNode selected = base ? base.selectSingleNode(xpath) : XmlNode();
    if (!selected) return {};
    Text value = platform::TrimBlanks(selected.text());
    ProcessPRE(value);
    ProcessVeltraneTag(value, T("SQL"));
    ProcessVeltraneTag(value, T("XML"));
    return value;
  }, ErrorForm::Module);
}

Text GetAttributeValue(TextView xpath, TextView attributeXPath, const XmlNode& node) {
  return Guarded(kModule, "GetAttributeValue", [&]() -> Text {
    const XmlNode base = ReadBase(node);
    if (!base) return {};
    // The attribute is sought only in the first element xpath selects. If that one lacks it the
    // result is empty, even when a later match has it.
    const XmlNode element = base.selectSingleNode(xpath);
    return element ? SelectedText(element, attributeXPath) : Text();
  }, ErrorForm::Module);
}

bool GetBooleanAttributeValue(TextView xpath, TextView attributeXPath, bool def) {
  return Guarded(kModule, "GetBooleanAttributeValue", [&]() -> bool {
    const XmlNode base = ReadBase({});
    if (!base) return def;
    const XmlNode element = base.selectSingleNode(xpath);
    const XmlNode attribute = element ? element.selectSingleNode(attributeXPath) : XmlNode();
    if (!attribute) return def;
    const Text value = platform::LowerAscii(attribute.text());
    // The default covers only a missing node. A value that is present but neither word, such as
    // "1" or an empty text, is false even when def is true.
    return value == T("yes") || value == T("true");
  }, ErrorForm::Module);
}

void GetAttributeValueList(TextView xpath, TextView keyXPath, TextView valueXPath, Attributes& list, bool unique) {
  Guarded(kModule, "GetAttributeValueList", [&] {
    const XmlNode base = ReadBase({});
    if (!base) return;
    for (const XmlNode& node : base.selectNodes(xpath)) {
      const XmlNode key = node.selectSingleNode(keyXPath);
      const XmlNode value = node.selectSingleNode(valueXPath);
      // Both nodes must exist, but their texts may be empty.
      if (!key || !value) continue;
      const Text keyText = key.text();
      const Text valueText = value.text();
      // Example with unique and an empty list: A=x is added; A=X is dropped, as it differs only in
      // case; A=y is added under A, tab, 1, because the list then holds one entry. The comparison
      // is with the value under the plain key.
      if (!unique || !list.Exists(keyText)) {
        list.Add(keyText, valueText);
      } else if (!platform::EqualsNoCase(list.Item(keyText)->Value, valueText)) {
        list.Add(keyText + U"\t" + platform::ToText(list.Count()), valueText);
      }
    }
  }, ErrorForm::Module);
}

namespace {
// Named values of every node xpath selects; valueOf(node) gives the value.
template <class ValueOf>
void CollectNamedValues(Attributes& list, TextView xpath, ValueOf valueOf) {
  const XmlNode base = ReadBase({});
  if (!base) return;
  for (const XmlNode& node : base.selectNodes(xpath)) {
    const Text name = SelectedText(node, T("@Name"));
    // Nodes without a name, or with an empty one, are left out.
    if (!name.empty()) list.Add(name, valueOf(node));
  }
}
}  // namespace

AttributesPtr GetAttributeValues(TextView xpath, TextView valueXPath) {
  return Guarded(kModule, "GetAttributeValues", [&] {
    auto list = std::make_shared<Attributes>();
    CollectNamedValues(*list, xpath, [&](const XmlNode& node) { return SelectedText(node, valueXPath); });
    return list;
  }, ErrorForm::Module);
}

AttributesPtr GetSplitableAttributeValues(TextView xpath, TextView separator, TextView firstXPath,
                                          TextView secondXPath) {
  return Guarded(kModule, "GetSplitableAttributeValues", [&] {
    auto list = std::make_shared<Attributes>();
    list->SetAttributeLength(100000);
    CollectNamedValues(*list, xpath, [&](const XmlNode& node) {
      // The separator goes in even when a side is missing: with separator "|", a first value "a"
      // and no second one give "a|", so a reader can still split at it.
      return SelectedText(node, firstXPath) + Text(separator) + SelectedText(node, secondXPath);
    });
    return list;
  }, ErrorForm::Module);
}

XmlNode AddElement(const XmlNode& parent, TextView name, TextView text, bool forceCData) {
  return Guarded(kModule, "AddElement", [&] {
    // The element is filled before it is appended, so a failure while setting the text leaves
    // parent unchanged. An empty text adds no content, whatever forceCData says.
    XmlNode element = GetDocument(false).createElement(name);
    if (!text.empty()) SetElementText(element, text, forceCData);
    return parent.appendChild(element);
  }, ErrorForm::Name, Text(name));
}

void SetElementText(const XmlNode& element, TextView text, bool forceCData) {
  // The document is UTF-8: characters go in as themselves, and those XML
  // cannot carry become U+FFFD on the way in.
  Guarded(kModule, "AddElement", [&] {
    // Masks are undone before the markup test, because the restored characters decide which form
    // the text needs.
    const Text unmasked = UnmaskText(text);
    if (!forceCData && !HasMarkupCharacter(unmasked)) {
      element.setText(unmasked);
      return;
    }
    const XmlDocument document = GetDocument(false);
    // Adjacent sections read back as one unbroken text, so the split does not change the value.
    // The sections are appended and earlier children stay.
    for (const Text& piece : CDataPieces(unmasked)) element.appendChild(document.createCDATASection(piece));
  }, ErrorForm::Module);
}

XmlNode AddComment(const XmlNode& parent, TextView text) {
  return Guarded(kModule, "AddComment", [&] {
    return parent.appendChild(GetDocument(false).createComment(text));
  }, ErrorForm::Module);
}

XmlNode AddElementsFromDoc(const XmlNode& target, const XmlNode& source, TextView xpath) {
  return Guarded(kModule, "AddElementsFromDoc", [&] {
    XmlNode receiving = target;
    if (!xpath.empty()) {
      if (XmlNode selected = target.selectSingleNode(xpath)) receiving = selected;
    }
    if (source) {
      // Appending a node moves it in the DOM; cloning leaves source whole and keeps the child list
      // steady while it is walked.
      for (const XmlNode& child : source.childNodes()) receiving.appendChild(child.cloneNode(true));
    }
    return receiving;
  }, ErrorForm::Name, Text(xpath));
}

Text XMLBoolean(bool value) { return value ? T("True") : T("False"); }

}  // namespace fendrake

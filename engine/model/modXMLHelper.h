#pragma once
// The engine's layer over the XML document: one shared document and style
// sheet (held by the current XMLHelperContext), file loading with a
// readable parse-error report, value readers by XPath, and the element
// writers every AsXML uses.
#include <cstdint>
#include <optional>

#include "fendrake/Attributes.h"
#include "platform/Text.h"
#include "platform/XmlDocument.h"
#include "platform/XmlNode.h"

namespace fendrake {

using platform::Text;
using platform::TextView;
using platform::XmlDocument;
using platform::XmlNode;

// The shared document, created when there is none; with force and a shared
// document present, a new document that is not shared.
XmlDocument GetDocument(bool force = false);
void ReleaseDocument();

// While it lives, document is the shared document: the elements AddElement
// makes belong to it, so appending them to its nodes copies nothing. The
// shared document before it comes back when it goes.
class SharedDocumentScope {
 public:
  explicit SharedDocumentScope(XmlDocument document);
  ~SharedDocumentScope();
  SharedDocumentScope(const SharedDocumentScope&) = delete;
  SharedDocumentScope& operator=(const SharedDocumentScope&) = delete;

 private:
  std::optional<XmlDocument> previous_;
};
// Loads a file into the shared document; a file that does not parse raises
// number 5 with the parser's line, reason and source line.
void LoadDocument(TextView path);

XmlDocument CreateStyleSheet();
// fileName is relative to the installation folder.
void LoadStyleSheet(TextView fileName);
void ReleaseStyleSheet();
// Transforms node (or the shared document) with the style sheet fileName
// and returns what xpath selects in the result; nothing without a shared
// document.
XmlNode TransformNodes(TextView fileName, TextView xpath, const XmlNode& node = {});

// The trimmed text of what xpath selects in the shared document, with its
// help-text blocks (<pre>, <veltrane:sql>, <veltrane:xml>) processed; ""
// when nothing is selected.
Text GetElementValue(TextView xpath);
// Reads from node, or from the shared document when node is nothing.
Text GetAttributeValue(TextView xpath, TextView attributeXPath, const XmlNode& node = {});
// "yes" and "true" in any letter case are True; a missing value gives def.
bool GetBooleanAttributeValue(TextView xpath, TextView attributeXPath, bool def);
// With unique, a second value under a key already held is kept as key,
// tab and the list's count (unless it only differs in letter case).
void GetAttributeValueList(TextView xpath, TextView keyXPath, TextView valueXPath, Attributes& list,
                           bool unique);
// Name from "@Name", value from valueXPath, for every node xpath selects.
AttributesPtr GetAttributeValues(TextView xpath, TextView valueXPath);
AttributesPtr GetSplitableAttributeValues(TextView xpath, TextView separator, TextView firstXPath,
                                          TextView secondXPath);

// Creates an element with the shared document, gives it text (see
// SetElementText) and appends it to parent. Returns the appended element.
XmlNode AddElement(const XmlNode& parent, TextView name, TextView text = {}, bool forceCData = false);
// Masked characters are restored. Text holding "<", ">" or "&" (or any
// text, with forceCData) goes into character-data sections, split where it
// holds "]]>"; other text becomes the element's text.
void SetElementText(const XmlNode& element, TextView text, bool forceCData = false);
XmlNode AddComment(const XmlNode& parent, TextView text);
// Appends deep copies of source's children to what xpath selects in target
// (target itself when xpath is empty or selects nothing); returns it.
XmlNode AddElementsFromDoc(const XmlNode& target, const XmlNode& source, TextView xpath = {});

// "True" or "False", as the XML output writes flags.
Text XMLBoolean(bool value);

}  // namespace fendrake

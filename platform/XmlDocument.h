#pragma once
// An XML document as the engine uses the DOM: load from a file or from
// text (the outcome is judged by parseError), XPath selection, node
// creation, XSLT 1.0 transformation and UTF-8 serialisation without the
// declaration. Copies of an XmlDocument refer to the same document.
// Whitespace-only text nodes are dropped on load (except under
// xml:space="preserve" and in xsl:text). Documents with a document type
// declaration are refused: entity expansion is an attack surface that no
// file the engine reads needs.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Text.h"
#include "platform/XmlNode.h"

namespace platform {

class XmlTree;

struct XmlParseError {
  int32_t errorCode = 0;  // 0 when the load succeeded
  int32_t Line = 0;       // 1-based; 0 when no line applies
  Text reason;
  Text srcText;           // the source line at Line
};

class XmlDocument {
 public:
  XmlDocument();

  // Loads a file (path in the engine's path text: "\" counts as "/").
  // Returns whether parseError().errorCode is 0; on failure the document is
  // left empty.
  bool Load(TextView path);
  bool LoadXML(TextView text);
  const XmlParseError& parseError() const;
  // "SelectionLanguage" = "XPath" is the only selection language there is;
  // other properties are refused.
  void setProperty(TextView name, TextView value) const;

  XmlNode AsNode() const;
  XmlNode documentElement() const;
  XmlNode selectSingleNode(TextView xpath) const { return AsNode().selectSingleNode(xpath); }
  XmlNodeList selectNodes(TextView xpath) const { return AsNode().selectNodes(xpath); }
  XmlNodeList childNodes() const { return AsNode().childNodes(); }
  XmlNode appendChild(const XmlNode& child) const { return AsNode().appendChild(child); }
  Text xml() const { return AsNode().xml(); }
  void writeXmlUtf8(const std::function<void(std::string_view)>& sink) const { AsNode().writeXmlUtf8(sink); }
  Text text() const { return AsNode().text(); }

  // New nodes of this document, not yet in its tree.
  XmlNode createElement(TextView name) const;
  XmlNode createCDATASection(TextView text) const;
  // "--" cannot stand in a comment: a blank is put between such hyphens.
  XmlNode createComment(TextView text) const;
  XmlNode createTextNode(TextView text) const;
  // A copy of a node of any document (with its subtree when deep) made
  // for this one, not yet in its tree: appending it here then copies
  // nothing more.
  XmlNode importNode(const XmlNode& node, bool deep) const;

  // Every namespace URI declared in the document, in document order,
  // each once.
  std::vector<Text> namespaces() const;

  void transformNodeToObject(const XmlDocument& styleSheet, XmlDocument& output) const {
    AsNode().transformNodeToObject(styleSheet, output);
  }

  // Replaces the content (loads and transformations); nodes of the old
  // content stay valid for the handles that hold them.
  void ResetTree(std::shared_ptr<XmlTree> tree);
  const std::shared_ptr<XmlTree>& Tree() const;

 private:
  struct State;
  bool Parse(const std::string& bytes, const char* encoding, const std::string& url);
  std::shared_ptr<State> state_;
};

// Biggest file Load reads; larger ones fail with a parse error.
inline constexpr uintmax_t kXmlMaxFileSize = 256u << 20;

}  // namespace platform

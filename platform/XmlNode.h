#pragma once
// A node of an XML document as the engine uses the DOM: a shared handle
// (copies refer to the same node) that keeps the node's document alive.
// A default-constructed handle is "nothing"; using it raises error 91.
// Namespace declarations (xmlns, xmlns:prefix) are listed among an
// element's attributes, as the report reader expects.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/Text.h"

struct _xmlNode;
struct _xmlNs;

namespace platform {

class XmlTree;
class XmlDocument;
class XmlNode;
using XmlNodeList = std::vector<XmlNode>;

// DOM node type numbers.
enum XmlNodeType : int32_t {
  kXmlElement = 1,
  kXmlAttribute = 2,
  kXmlText = 3,
  kXmlCData = 4,
  kXmlProcessingInstruction = 7,
  kXmlComment = 8,
  kXmlDocumentNode = 9,
};

class XmlNode {
 public:
  XmlNode() = default;
  XmlNode(std::shared_ptr<XmlTree> tree, _xmlNode* node, _xmlNs* declaration = nullptr);

  explicit operator bool() const { return node_ != nullptr; }
  bool IsNothing() const { return node_ == nullptr; }
  // Whether both handles refer to the same node.
  bool SameNode(const XmlNode& other) const;

  XmlNode selectSingleNode(TextView xpath) const;
  XmlNodeList selectNodes(TextView xpath) const;

  XmlNodeList childNodes() const;
  XmlNode firstChild() const;
  XmlNode lastChild() const;
  XmlNode parentNode() const;
  XmlNodeList attributes() const;
  // The attribute's value, or "" when the element has none of that name.
  Text getAttribute(TextView name) const;
  // What selectSingleNode("@" + name) gives, without an XPath run: the value
  // of the element's attribute of that name in no namespace, or nothing.
  std::optional<Text> attributeValue(TextView name) const;

  Text nodeName() const;
  Text baseName() const;
  Text namespaceURI() const;
  int32_t nodeType() const;
  Text nodeValue() const;
  Text text() const;
  Text xml() const;
  // The same markup as xml(), as UTF-8 handed to `sink` in pieces, so a
  // large document never stands whole in memory. What the sink throws
  // passes on.
  void writeXmlUtf8(const std::function<void(std::string_view)>& sink) const;

  // Replaces the node's children by one text node.
  void setText(TextView text) const;
  // Adds or replaces an attribute; new ones go last. "xmlns" and
  // "xmlns:prefix" declare a namespace.
  void setAttribute(TextView name, TextView value) const;
  XmlNode cloneNode(bool deep) const;
  // Appends child as the last child and returns the appended node. A node
  // of another document is copied (deeply) and the copy is appended; a
  // node of this document is moved.
  XmlNode appendChild(const XmlNode& child) const;

  // XSLT 1.0: transforms this node (its subtree, or the whole document for
  // a document node) with styleSheet; the result replaces output's content.
  void transformNodeToObject(const XmlDocument& styleSheet, XmlDocument& output) const;

  _xmlNode* Raw() const { return node_; }
  const std::shared_ptr<XmlTree>& Tree() const { return tree_; }

 private:
  _xmlNode* Checked() const;
  XmlNode Wrap(_xmlNode* node) const;

  std::shared_ptr<XmlTree> tree_;
  _xmlNode* node_ = nullptr;
  _xmlNs* declaration_ = nullptr;  // set for an xmlns attribute of node_
};

inline constexpr int32_t kErrObjectNotSet = 91;

}  // namespace platform

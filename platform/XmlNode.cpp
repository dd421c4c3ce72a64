/*
 * Carries out the DOM operations of a node handle directly on libxml2's tree. A handle is a shared
 * tree, a raw node and, for a namespace declaration, the library's record of it, node_ then being
 * the declaring element; a method meant for plain nodes therefore has to test declaration_ before
 * it answers for node_. Checked turns an empty handle into an error, and Wrap passes the tree on
 * so that results keep it alive. Children that setText takes out go to AddLoose instead of being
 * freed, because handles may still point at them.
 */
#include "platform/XmlNode.h"

#include <libxml/xmlsave.h>

#include <exception>

#include "platform/EngineError.h"
#include "platform/XmlChars.h"
#include "platform/XmlSelection.h"
#include "platform/XmlTree.h"

namespace platform {
namespace {

const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }
Text Str(const xmlChar* s) { return FromXmlUtf8(s); }

[[noreturn]] void Refuse(const char* why) {
  throw EngineError(kErrInvalidCall, T("XML"), T(why));
}

// An attribute counts, as the library keeps its value as text children.
bool HoldsChildren(xmlNodePtr node) {
  return node->type == XML_ELEMENT_NODE || node->type == XML_DOCUMENT_NODE ||
         node->type == XML_ATTRIBUTE_NODE;
}

// Links by hand; xmlAddChild would merge a text node into a text neighbour and free it, leaving a
// handle to it dangling. The child must already be unlinked and belong to the parent's document,
// as neither is seen to here.
void LinkLast(xmlNodePtr parent, xmlNodePtr child) {
  child->parent = parent;
  child->next = nullptr;
  child->prev = parent->last;
  if (parent->last) {
    parent->last->next = child;
  } else {
    parent->children = child;
  }
  parent->last = child;
}

// Children leave the tree but stay valid for any handle that holds them.
void UnlinkChildren(XmlTree& tree, xmlNodePtr node) {
  while (xmlNodePtr child = node->children) {
    xmlUnlinkNode(child);
    tree.AddLoose(child);
  }
}

// What a sink threw is kept here while the writer unwinds out of the XML
// library, then thrown again.
struct SinkContext {
  const std::function<void(std::string_view)>* sink;
  std::exception_ptr failure;
};

// Called from the library's C code, which an exception must not cross: it is stored, and -1
// reports a failed write.
int WriteToSink(void* context, const char* buffer, int length) {
  auto* to = static_cast<SinkContext*>(context);
  try {
    (*to->sink)(std::string_view(buffer, static_cast<size_t>(length)));
    return length;
  } catch (...) {
    to->failure = std::current_exception();
    return -1;
  }
}

void SerialiseTo(xmlNodePtr node, const std::function<void(std::string_view)>& sink) {
  SinkContext context{&sink, nullptr};
  xmlSaveCtxtPtr save = xmlSaveToIO(WriteToSink, nullptr, &context, "UTF-8", XML_SAVE_NO_DECL | XML_SAVE_AS_XML);
  if (save) {
    xmlSaveTree(save, node);
    // Closing flushes what is still buffered and so may call the sink again; the failure is looked
    // at only afterwards.
    xmlSaveClose(save);
  }
  if (context.failure) std::rethrow_exception(context.failure);
}

std::string Serialise(xmlNodePtr node) {
  std::string out;
  SerialiseTo(node, [&out](std::string_view piece) { out.append(piece); });
  // The library writes an attribute with the blank that sets it off from what precedes it in a
  // tag.
  if (node->type == XML_ATTRIBUTE_NODE && !out.empty() && out[0] == ' ') out.erase(0, 1);
  return out;
}

// Whether the attribute's name, with its prefix, is qname.
bool IsQualifiedName(xmlAttrPtr attr, std::string_view qname) {
  const std::string_view name = reinterpret_cast<const char*>(attr->name);
  if (!attr->ns || !attr->ns->prefix) return qname == name;
  const std::string_view prefix = reinterpret_cast<const char*>(attr->ns->prefix);
  // The length is compared first, which keeps qname[prefix.size()] in range. Prefix "a" and name
  // "id" need 1 + 1 + 2 = 4 bytes, as "a:id" has.
  return qname.size() == prefix.size() + 1 + name.size() && qname.starts_with(prefix) &&
         qname[prefix.size()] == ':' && qname.ends_with(name);
}

// A name can hold its prefix when no namespace was bound to it, as after createElement("a:b");
// this gives "b".
Text LocalPart(const xmlChar* name) {
  Text full = Str(name);
  const size_t colon = full.rfind(U':');
  return colon == Text::npos ? full : full.substr(colon + 1);
}

// Runs before appendChild changes anything, so a refusal leaves both trees as they were.
void CheckAppendable(xmlNodePtr parent, xmlNodePtr child) {
  if (!HoldsChildren(parent) || parent->type == XML_ATTRIBUTE_NODE) {
    Refuse("This node cannot hold child nodes");
  }
  if (child->type == XML_ATTRIBUTE_NODE || child->type == XML_DOCUMENT_NODE) {
    Refuse("This node type cannot be appended");
  }
  if (parent->type != XML_DOCUMENT_NODE) return;
  if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
    Refuse("Text cannot be placed at the top level of a document");
  }
  xmlNodePtr root = xmlDocGetRootElement(reinterpret_cast<xmlDocPtr>(parent));
  // Appending the present root again passes and moves it to the end.
  if (child->type == XML_ELEMENT_NODE && root && root != child) {
    Refuse("Only one top level element is allowed in an XML document");
  }
}

}  // namespace

XmlNode::XmlNode(std::shared_ptr<XmlTree> tree, _xmlNode* node, _xmlNs* declaration)
    : tree_(std::move(tree)), node_(node), declaration_(declaration) {}

xmlNodePtr XmlNode::Checked() const {
  if (!node_) {
    throw EngineError(kErrObjectNotSet, T("XML"), T("Object variable or With block variable not set"));
  }
  return node_;
}

XmlNode XmlNode::Wrap(xmlNodePtr node) const { return node ? XmlNode(tree_, node) : XmlNode(); }

// Both pointers count: two declarations on one element share node_ and differ only in
// declaration_. Two empty handles are equal.
bool XmlNode::SameNode(const XmlNode& other) const {
  return node_ == other.node_ && declaration_ == other.declaration_;
}

XmlNode XmlNode::selectSingleNode(TextView xpath) const {
  auto found = SelectXmlNodes(Checked(), xpath, true);
  return found.empty() ? XmlNode() : Wrap(found.front());
}

XmlNodeList XmlNode::selectNodes(TextView xpath) const {
  XmlNodeList list;
  for (xmlNodePtr node : SelectXmlNodes(Checked(), xpath, false)) list.push_back(Wrap(node));
  return list;
}

XmlNodeList XmlNode::childNodes() const {
  XmlNodeList list;
  xmlNodePtr node = Checked();
  if (declaration_ || !HoldsChildren(node)) return list;
  for (xmlNodePtr child = node->children; child; child = child->next) {
    if (child->type != XML_DTD_NODE) list.push_back(Wrap(child));
  }
  return list;
}

XmlNode XmlNode::firstChild() const {
  xmlNodePtr node = Checked();
  return declaration_ || !HoldsChildren(node) ? XmlNode() : Wrap(node->children);
}

XmlNode XmlNode::lastChild() const {
  xmlNodePtr node = Checked();
  return declaration_ || !HoldsChildren(node) ? XmlNode() : Wrap(node->last);
}

XmlNode XmlNode::parentNode() const {
  xmlNodePtr node = Checked();
  if (declaration_ || node->type == XML_ATTRIBUTE_NODE) return XmlNode();
  return Wrap(node->parent);
}

XmlNodeList XmlNode::attributes() const {
  XmlNodeList list;
  xmlNodePtr node = Checked();
  if (declaration_ || node->type != XML_ELEMENT_NODE) return list;
  // The library keeps declarations in a list apart from the attributes, so they come first here
  // whatever their place in the source.
  for (xmlNsPtr ns = node->nsDef; ns; ns = ns->next) list.emplace_back(tree_, node, ns);
  for (xmlAttrPtr attr = node->properties; attr; attr = attr->next) {
    list.push_back(Wrap(reinterpret_cast<xmlNodePtr>(attr)));
  }
  return list;
}

// Compares full names, prefix included, so "xmlns:a" finds a declaration. A missing attribute and
// an empty one both give ""; attributeValue tells them apart.
Text XmlNode::getAttribute(TextView name) const {
  for (const XmlNode& attr : attributes()) {
    if (attr.nodeName() == name) return attr.nodeValue();
  }
  return {};
}

std::optional<Text> XmlNode::attributeValue(TextView name) const {
  xmlNodePtr node = Checked();
  if (declaration_ || node->type != XML_ELEMENT_NODE) return std::nullopt;
  const std::string utf8 = ToXmlUtf8(name);
  for (xmlAttrPtr attr = node->properties; attr; attr = attr->next) {
    // An attribute in a namespace is passed over even if its local name matches, just as the XPath
    // "@id" does not select "x:id".
    if (attr->ns == nullptr && utf8 == reinterpret_cast<const char*>(attr->name)) {
      return Wrap(reinterpret_cast<xmlNodePtr>(attr)).text();
    }
  }
  return std::nullopt;
}

Text XmlNode::nodeName() const {
  xmlNodePtr node = Checked();
  if (declaration_) {
    return declaration_->prefix ? T("xmlns:") + Str(declaration_->prefix) : T("xmlns");
  }
  switch (node->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE:
      return node->ns && node->ns->prefix ? Str(node->ns->prefix) + U':' + Str(node->name)
                                          : Str(node->name);
    case XML_TEXT_NODE:
      return T("#text");
    case XML_CDATA_SECTION_NODE:
      return T("#cdata-section");
    case XML_COMMENT_NODE:
      return T("#comment");
    case XML_DOCUMENT_NODE:
      return T("#document");
    case XML_PI_NODE:
      return Str(node->name);
    default:
      return {};
  }
}

Text XmlNode::baseName() const {
  xmlNodePtr node = Checked();
  if (declaration_) return declaration_->prefix ? Str(declaration_->prefix) : T("xmlns");
  if (node->type == XML_ELEMENT_NODE || node->type == XML_ATTRIBUTE_NODE || node->type == XML_PI_NODE) {
    return LocalPart(node->name);
  }
  return {};
}

Text XmlNode::namespaceURI() const {
  xmlNodePtr node = Checked();
  if (declaration_) return T("http://www.w3.org/2000/xmlns/");
  if ((node->type == XML_ELEMENT_NODE || node->type == XML_ATTRIBUTE_NODE) && node->ns) {
    return Str(node->ns->href);
  }
  return {};
}

int32_t XmlNode::nodeType() const {
  xmlNodePtr node = Checked();
  if (declaration_) return kXmlAttribute;
  // An HTML document has a number of its own in the library and is reported as a plain document;
  // the other types in XmlNodeType have the same numbers in both, so a cast is enough.
  if (node->type == XML_HTML_DOCUMENT_NODE) return kXmlDocumentNode;
  return static_cast<int32_t>(node->type);
}

Text XmlNode::nodeValue() const {
  xmlNodePtr node = Checked();
  if (declaration_) return Str(declaration_->href);
  switch (node->type) {
    case XML_ATTRIBUTE_NODE:
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
      // xmlNodeGetContent returns a fresh copy that its caller must free, which TakeXmlUtf8 does.
      return TakeXmlUtf8(xmlNodeGetContent(node));
    default:
      return {};
  }
}

Text XmlNode::text() const {
  xmlNodePtr node = Checked();
  if (declaration_) return Str(declaration_->href);
  if (node->type == XML_DOCUMENT_NODE) {
    xmlNodePtr root = xmlDocGetRootElement(node->doc);
    return root ? TakeXmlUtf8(xmlNodeGetContent(root)) : Text();
  }
  return TakeXmlUtf8(xmlNodeGetContent(node));
}

Text XmlNode::xml() const {
  xmlNodePtr node = Checked();
  if (declaration_) return nodeName() + T("=\"") + Str(declaration_->href) + T("\"");
  return FromUtf8(Serialise(node));
}

void XmlNode::writeXmlUtf8(const std::function<void(std::string_view)>& sink) const {
  xmlNodePtr node = Checked();
  if (declaration_) {
    sink(ToUtf8(xml()));
    return;
  }
  SerialiseTo(node, sink);
}

void XmlNode::setText(TextView text) const {
  xmlNodePtr node = Checked();
  const std::string utf8 = ToXmlUtf8(text);
  if (declaration_ || node->type == XML_DOCUMENT_NODE) Refuse("The text of this node cannot be set");
  if (node->type == XML_ELEMENT_NODE || node->type == XML_ATTRIBUTE_NODE) {
    // xmlNodeSetContent would not do for these types: it frees the old children, which handles may
    // hold, and reads references such as "&amp;" in the new text.
    UnlinkChildren(*tree_, node);
    if (!utf8.empty()) LinkLast(node, xmlNewDocText(node->doc, X(utf8)));
    return;
  }
  xmlNodeSetContent(node, X(utf8));
}

void XmlNode::setAttribute(TextView name, TextView value) const {
  xmlNodePtr node = Checked();
  if (declaration_ || node->type != XML_ELEMENT_NODE) Refuse("Only an element has attributes");
  const std::string qname = ToXmlUtf8(name);
  const std::string content = ToXmlUtf8(value);
  if (xmlValidateQName(X(qname), 0) != 0) Refuse("Invalid attribute name");
  if (qname == "xmlns" || qname.starts_with("xmlns:")) {
    // Skips the six bytes of "xmlns:", so "xmlns:a" gives "a". A null prefix stands for the
    // default namespace.
    const xmlChar* prefix = qname == "xmlns" ? nullptr : X(qname) + 6;
    for (xmlNsPtr ns = node->nsDef; ns; ns = ns->next) {
      if (xmlStrEqual(ns->prefix, prefix)) {
        // The record is changed in place: elements and attributes in this namespace, and handles
        // to the declaration, point at it and take on the new URI.
        xmlFree(const_cast<xmlChar*>(ns->href));
        ns->href = xmlStrdup(X(content));
        return;
      }
    }
    xmlNewNs(node, X(content), prefix);
    return;
  }
  // Found by its bytes: an element written with its attributes gets them
  // one by one, and reading each name as text made setting them cost the
  // square of their number.
  for (xmlAttrPtr attr = node->properties; attr; attr = attr->next) {
    if (IsQualifiedName(attr, qname)) return Wrap(reinterpret_cast<xmlNodePtr>(attr)).setText(value);
  }
  // A prefix already in scope is resolved to its namespace; otherwise the attribute keeps "a:b" as
  // its whole name, in no namespace. Declarations must therefore be set before the attributes that
  // use them.
  xmlSetProp(node, X(qname), X(content));
}

XmlNode XmlNode::cloneNode(bool deep) const {
  xmlNodePtr node = Checked();
  if (declaration_) Refuse("A namespace declaration cannot be cloned");
  if (node->type == XML_DOCUMENT_NODE) {
    // A document is cloned into a tree of its own, so the clone does not depend on the original's
    // lifetime.
    auto tree = std::make_shared<XmlTree>(xmlCopyDoc(node->doc, deep ? 1 : 0));
    return XmlNode(tree, tree->DocNode());
  }
  xmlNodePtr copy = node->type == XML_ATTRIBUTE_NODE
                        ? reinterpret_cast<xmlNodePtr>(xmlCopyProp(nullptr, reinterpret_cast<xmlAttrPtr>(node)))
                        : xmlDocCopyNode(node, node->doc, deep ? 1 : 2);
  if (!copy) throw std::bad_alloc();
  tree_->AddLoose(copy);
  return Wrap(copy);
}

XmlNode XmlNode::appendChild(const XmlNode& child) const {
  xmlNodePtr parent = Checked();
  xmlNodePtr node = child.Checked();
  if (declaration_ || child.declaration_) Refuse("A namespace declaration cannot take part in appendChild");
  CheckAppendable(parent, node);
  if (node->doc != parent->doc) {
    // The source node stays in its own document and the caller's handle still refers to it; only
    // the returned handle refers to the copy.
    node = xmlDocCopyNode(node, parent->doc, 1);
    if (!node) throw std::bad_alloc();
  } else {
    // Starts at parent itself, so appending a node to itself is caught too; such a link would
    // close the tree into a ring.
    for (xmlNodePtr up = parent; up; up = up->parent) {
      if (up == node) Refuse("A node cannot be appended to itself or its descendants");
    }
    xmlUnlinkNode(node);
  }
  // Must follow the unlinking, since LinkLast overwrites next and prev without mending the old
  // neighbours, and precede the namespace repair, which searches upward from node for
  // declarations.
  LinkLast(parent, node);
  // A moved or copied element may use prefixes declared above its old place.
  if (node->type == XML_ELEMENT_NODE) xmlReconciliateNs(node->doc, node);
  return Wrap(node);
}

}  // namespace platform

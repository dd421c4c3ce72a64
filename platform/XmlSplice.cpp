#include "platform/XmlSplice.h"

#include <libxml/tree.h>

#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/XmlTree.h"

namespace platform {
namespace {

std::string QualifiedName(xmlNodePtr element) {
  std::string name;
  if (element->ns && element->ns->prefix) name.append(reinterpret_cast<const char*>(element->ns->prefix)).append(":");
  return name.append(reinterpret_cast<const char*>(element->name));
}

// The start tag as the library writes it: the element without its
// children is written empty ("<name .../>"), and its "/>" becomes ">".
std::string StartTag(const XmlNode& element) {
  xmlNodePtr bare = xmlDocCopyNode(element.Raw(), element.Raw()->doc, 2);
  if (!bare) throw std::bad_alloc();
  std::string tag;
  try {
    XmlNode(element.Tree(), bare).writeXmlUtf8([&tag](std::string_view piece) { tag.append(piece); });
  } catch (...) {
    xmlFreeNode(bare);
    throw;
  }
  xmlFreeNode(bare);
  if (tag.size() < 2 || tag.compare(tag.size() - 2, 2, "/>") != 0) {
    throw std::logic_error("an empty element was not written as one tag");
  }
  tag.resize(tag.size() - 2);
  return tag.append(">");
}

struct Splice {
  std::unordered_map<xmlNodePtr, size_t> holes;
  std::unordered_set<xmlNodePtr> above;  // elements that hold a hole below them
  const std::function<void(size_t, const XmlSink&)>& writeContent;
  const XmlSink& sink;

  void Write(const XmlNode& node) {
    xmlNodePtr raw = node.Raw();
    const auto hole = holes.find(raw);
    if (hole == holes.end() && !above.contains(raw)) {
      node.writeXmlUtf8(sink);
      return;
    }
    sink(StartTag(node));
    for (xmlNodePtr child = raw->children; child; child = child->next) Write(XmlNode(node.Tree(), child));
    if (hole != holes.end()) writeContent(hole->second, sink);
    sink("</" + QualifiedName(raw) + ">");
  }
};

// The library writes a whole document with its encoding named, and then
// writes the characters of attribute values beyond ASCII as they are; an
// element written on its own would get character references for them. The
// encoding is named while the element is written, so it reads as the whole
// document holds it.
class NamedEncoding {
 public:
  explicit NamedEncoding(xmlDocPtr doc) : doc_(doc && !doc->encoding ? doc : nullptr) {
    if (doc_) doc_->encoding = reinterpret_cast<const xmlChar*>("UTF-8");
  }
  ~NamedEncoding() {
    if (doc_) doc_->encoding = nullptr;
  }
  NamedEncoding(const NamedEncoding&) = delete;
  NamedEncoding& operator=(const NamedEncoding&) = delete;

 private:
  xmlDocPtr doc_;
};

}  // namespace

void WriteSplicedXmlUtf8(const XmlNode& node, const std::vector<XmlNode>& holes,
                         const std::function<void(size_t, const XmlSink&)>& writeContent, const XmlSink& sink) {
  Splice splice{{}, {}, writeContent, sink};
  for (size_t i = 0; i < holes.size(); ++i) {
    xmlNodePtr hole = holes[i].Raw();
    if (!hole || hole->type != XML_ELEMENT_NODE) throw std::logic_error("only an element takes more content");
    splice.holes.emplace(hole, i);
    for (xmlNodePtr up = hole->parent; up && up != node.Raw()->parent; up = up->parent) splice.above.insert(up);
  }
  const NamedEncoding encoding(node.Raw()->doc);
  splice.Write(node);
}

}  // namespace platform

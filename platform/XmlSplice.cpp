#include "platform/XmlSplice.h"

#include <libxml/parserInternals.h>
#include <libxml/tree.h>

#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/XmlEscape.h"
#include "platform/XmlTree.h"

namespace platform {
namespace {

// Bytes gathered before they go to the sink: the elements of a document
// are many and small.
constexpr size_t kFlushAt = 64 * 1024;

std::string_view Name(const xmlChar* name) { return name ? reinterpret_cast<const char*>(name) : ""; }

std::string QualifiedName(xmlNodePtr element) {
  std::string name;
  if (element->ns && element->ns->prefix) name.append(Name(element->ns->prefix)).append(":");
  return name.append(Name(element->name));
}

// An attribute whose value is its text alone, in no namespace.
bool IsPlainAttribute(xmlAttrPtr attr) {
  if (attr->ns) return false;
  for (xmlNodePtr child = attr->children; child; child = child->next) {
    if (child->type != XML_TEXT_NODE) return false;
  }
  return true;
}

// An element that the writer below writes as the library would: no
// namespace of its own or declared on it, plain attributes, in a document.
bool IsPlainElement(xmlNodePtr node) {
  if (node->type != XML_ELEMENT_NODE || node->ns || node->nsDef || !node->doc) return false;
  for (xmlAttrPtr attr = node->properties; attr; attr = attr->next) {
    if (!IsPlainAttribute(attr)) return false;
  }
  return true;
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

// Writes the nodes of a subtree. Elements, text and character data, the
// whole of what the engine's documents hold, are written here, in order
// and without a call into the library for each: the library sets up a
// writer for every node it is given, which cost more than the writing. Any
// other node, or an element beyond the plain ones, is written by the
// library.
class Splice {
 public:
  Splice(const std::function<void(size_t, const XmlSink&)>& writeContent, const XmlSink& sink)
      : writeContent_(writeContent), sink_(sink) {}

  std::unordered_map<xmlNodePtr, size_t> holes;
  std::unordered_set<xmlNodePtr> above;  // elements that hold a hole below them

  // Without a recursion: a document may nest deeply.
  void Write(const XmlNode& root) {
    xmlNodePtr node = root.Raw();
    for (;;) {
      if (Open(root, node)) {
        node = node->children;
        continue;
      }
      while (node != root.Raw() && !node->next) {
        node = node->parent;
        Close(node);
      }
      if (node == root.Raw()) break;
      node = node->next;
    }
    Flush();
  }

 private:
  bool IsHole(xmlNodePtr node) const { return holes.contains(node); }
  bool HoldsHole(xmlNodePtr node) const { return IsHole(node) || above.contains(node); }

  // Writes the node, or the start of an element whose children follow:
  // true then, and Close ends it.
  bool Open(const XmlNode& root, xmlNodePtr node) {
    switch (node->type) {
      case XML_TEXT_NODE:
        if (node->name == xmlStringTextNoenc) break;
        if (node->content) AppendXmlText(out_, Name(node->content));
        return false;
      case XML_CDATA_SECTION_NODE:
        WriteCData(Name(node->content));
        return false;
      case XML_ELEMENT_NODE:
        return OpenElement(root, node);
      default:
        break;
    }
    ByLibrary(root, node);
    return false;
  }

  bool OpenElement(const XmlNode& root, xmlNodePtr node) {
    if (!IsPlainElement(node)) {
      if (!HoldsHole(node)) {
        ByLibrary(root, node);
        return false;
      }
      out_.append(StartTag(XmlNode(root.Tree(), node)));
    } else {
      out_.append("<").append(Name(node->name));
      for (xmlAttrPtr attr = node->properties; attr; attr = attr->next) {
        out_.append(" ").append(Name(attr->name)).append("=\"");
        for (xmlNodePtr text = attr->children; text; text = text->next) {
          if (text->content) AppendXmlAttributeValue(out_, Name(text->content));
        }
        out_.append("\"");
      }
      if (!node->children && !IsHole(node)) {
        out_.append("/>");
        return false;
      }
      out_.append(">");
    }
    if (node->children) return true;
    Close(node);
    return false;
  }

  // The end of an element whose start Open wrote: the hole's content, then
  // its end tag.
  void Close(xmlNodePtr element) {
    if (const auto hole = holes.find(element); hole != holes.end()) {
      Flush();
      writeContent_(hole->second, sink_);
    }
    out_.append("</").append(QualifiedName(element)).append(">");
    if (out_.size() >= kFlushAt) Flush();
  }

  // As the library writes a section: one that holds "]]>" is cut after its
  // "]]" into sections of their own.
  void WriteCData(std::string_view content) {
    if (content.empty()) {
      out_.append("<![CDATA[]]>");
      return;
    }
    for (size_t end = content.find("]]>"); end != std::string_view::npos; end = content.find("]]>")) {
      out_.append("<![CDATA[").append(content.substr(0, end + 2)).append("]]>");
      content.remove_prefix(end + 2);
    }
    out_.append("<![CDATA[").append(content).append("]]>");
  }

  void ByLibrary(const XmlNode& root, xmlNodePtr node) {
    XmlNode(root.Tree(), node).writeXmlUtf8([this](std::string_view piece) { out_.append(piece); });
  }

  void Flush() {
    if (out_.empty()) return;
    sink_(out_);
    out_.clear();
  }

  const std::function<void(size_t, const XmlSink&)>& writeContent_;
  const XmlSink& sink_;
  std::string out_;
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
  Splice splice(writeContent, sink);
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

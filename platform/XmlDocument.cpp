/*
 * Loads XML from a file or from text into a tree, records why a load failed, and creates loose
 * nodes for that tree. Load and LoadXML turn their input into bytes and an encoding for Parse,
 * which first puts an empty tree in place, then parses, refuses a document type declaration, drops
 * blank text and installs the new tree. Tree and error sit in a State that copies of a document
 * share, so a load through one copy shows in the others. Node handles hold the tree itself and
 * keep the old one after a load.
 */
#include "platform/XmlDocument.h"

#include <libxml/parser.h>

#include <algorithm>
#include <climits>
#include <filesystem>

#include "platform/EngineError.h"
#include "platform/Paths.h"
#include "platform/TextDecoding.h"
#include "platform/XmlChars.h"
#include "platform/XmlQuiet.h"
#include "platform/XmlTree.h"

namespace platform {

struct XmlDocument::State {
  std::shared_ptr<XmlTree> tree = XmlTree::Empty();
  XmlParseError error;
};

namespace {

// The pointer lives no longer than s, so s must be a named string that outlasts the library call.
const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

// The longest source line a parse error quotes.
constexpr size_t kMaxSourceLine = 1024;

Text SourceLine(const std::string& bytes, int32_t line) {
  if (line < 1) return {};
  size_t start = 0;
  for (int32_t n = 1; n < line && start != std::string::npos; ++n) {
    start = bytes.find('\n', start);
    if (start != std::string::npos) ++start;
  }
  if (start == std::string::npos) return {};
  size_t end = bytes.find('\n', start);
  if (end == std::string::npos) end = bytes.size();
  if (end > start && bytes[end - 1] == '\r') --end;
  Text text = DecodeBytes(bytes.substr(start, std::min(end - start, kMaxSourceLine)));
  return text;
}

int32_t LineOf(const std::string& bytes, size_t offset) {
  int32_t line = 1;
  for (size_t i = 0; i < offset && i < bytes.size(); ++i) line += bytes[i] == '\n';
  return line;
}

XmlParseError Failure(int32_t code, const std::string& bytes, int32_t line, Text reason) {
  return XmlParseError{code, line, std::move(reason), SourceLine(bytes, line)};
}

bool IsBlank(const xmlChar* content) {
  for (const xmlChar* p = content; p && *p; ++p) {
    if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') return false;
  }
  return true;
}

bool KeepsBlanks(xmlNodePtr parent) {
  if (parent->type != XML_ELEMENT_NODE) return false;
  if (parent->ns && xmlStrEqual(parent->name, BAD_CAST "text") &&
      xmlStrEqual(parent->ns->href, BAD_CAST "http://www.w3.org/1999/XSL/Transform")) {
    return true;
  }
  // xml:space is inherited: the nearest element that sets it, parent included, decides, and 1
  // means "preserve".
  return xmlNodeGetSpacePreserve(parent) == 1;
}

// Document order without recursion: deep documents cannot exhaust the stack.
xmlNodePtr NextInOrder(xmlNodePtr cur, xmlNodePtr top) {
  if (cur->type == XML_ELEMENT_NODE && cur->children) return cur->children;
  while (cur && cur != top) {
    if (cur->next) return cur->next;
    cur = cur->parent;
  }
  return nullptr;
}

void DropBlankText(xmlDocPtr doc) {
  xmlNodePtr top = reinterpret_cast<xmlNodePtr>(doc);
  for (xmlNodePtr cur = doc->children; cur;) {
    // Taken before cur may be freed, as the step reads cur's own links.
    xmlNodePtr next = NextInOrder(cur, top);
    if (cur->type == XML_TEXT_NODE && IsBlank(cur->content) && !KeepsBlanks(cur->parent)) {
      // Freed at once rather than kept as loose: Parse calls this before any handle can refer to
      // the tree.
      xmlUnlinkNode(cur);
      xmlFreeNode(cur);
    }
    cur = next;
  }
}

Text ParserReason(const xmlError* error) {
  if (!error || !error->message) return T("The document is not well-formed.");
  Text reason = FromUtf8(error->message);
  while (!reason.empty() && (reason.back() == U'\n' || reason.back() == U'\r')) reason.pop_back();
  return reason;
}

// Looks at the output, so runs of any length come apart: "a---" becomes "a- - - ". The last blank
// keeps a final hyphen from touching the "-->" that closes the comment.
std::string SafeComment(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '-' && !out.empty() && out.back() == '-') out += ' ';
    out += c;
  }
  if (!out.empty() && out.back() == '-') out += ' ';
  return out;
}

}  // namespace

XmlDocument::XmlDocument() : state_(std::make_shared<State>()) {}

const XmlParseError& XmlDocument::parseError() const { return state_->error; }
const std::shared_ptr<XmlTree>& XmlDocument::Tree() const { return state_->tree; }
void XmlDocument::ResetTree(std::shared_ptr<XmlTree> tree) { state_->tree = std::move(tree); }

XmlNode XmlDocument::AsNode() const { return XmlNode(state_->tree, state_->tree->DocNode()); }

XmlNode XmlDocument::documentElement() const {
  xmlNodePtr root = xmlDocGetRootElement(state_->tree->Doc());
  return root ? XmlNode(state_->tree, root) : XmlNode();
}

bool XmlDocument::Load(TextView path) {
  const std::filesystem::path file = MapPath(path);
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  std::optional<std::string> bytes;
  if (!ec && size <= kXmlMaxFileSize) bytes = ReadFileBytes(file);
  if (!bytes) {
    ResetTree(XmlTree::Empty());
    // file_size gives the largest value on failure, so ec is asked before size; otherwise a
    // missing file would be reported as too large.
    state_->error = Failure(ec || size <= kXmlMaxFileSize ? kErrFileNotFound : kErrInvalidCall, {}, 0,
                            ec ? T("The system cannot locate the file specified.")
                               : size > kXmlMaxFileSize ? T("The file is too large to load.")
                                                        : T("The file could not be read."));
    return false;
  }
  // Without a byte-order mark the parser tells UTF-16 only by a declaration
  // at the very start; the zero bytes tell it as for every other text file.
  bool bigEndian = false;
  const char* encoding = IsUnmarkedUtf16(*bytes, bigEndian) ? (bigEndian ? "UTF-16BE" : "UTF-16LE") : nullptr;
  return Parse(*bytes, encoding, file.string());
}

// Naming the encoding overrides a declaration inside the text: one that says encoding="UTF-16"
// would otherwise contradict bytes that are UTF-8 by now.
bool XmlDocument::LoadXML(TextView text) { return Parse(ToUtf8(text), "UTF-8", {}); }

bool XmlDocument::Parse(const std::string& bytes, const char* encoding, const std::string& url) {
  QuietXml();
  ResetTree(XmlTree::Empty());
  if (bytes.size() > INT_MAX) {
    state_->error = Failure(kErrInvalidCall, {}, 0, T("The document is too large to load."));
    return false;
  }
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (!ctxt) throw std::bad_alloc();
  // No network, no external entities, no entity substitution.
  const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  xmlDocPtr doc = xmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()),
                                    url.empty() ? nullptr : url.c_str(), encoding, options);
  if (!doc || !ctxt->wellFormed || !ctxt->nsWellFormed) {
    // The error belongs to ctxt, so it is copied before the context is freed. A failure without a
    // code still gets a non-zero one, since 0 means success to callers.
    const xmlError* error = xmlCtxtGetLastError(ctxt);
    state_->error = Failure(error && error->code ? error->code : XML_ERR_DOCUMENT_EMPTY, bytes,
                            error ? error->line : 0, ParserReason(error));
    xmlFreeDoc(doc);
    xmlFreeParserCtxt(ctxt);
    return false;
  }
  xmlFreeParserCtxt(ctxt);
  // The parser records even a bare "<!DOCTYPE a>" as an internal subset, so a declaration without
  // any entities is caught too.
  if (doc->intSubset || doc->extSubset) {
    xmlFreeDoc(doc);
    state_->error = Failure(kErrInvalidCall, bytes, LineOf(bytes, bytes.find("<!DOCTYPE")),
                            T("A document type declaration is not allowed."));
    return false;
  }
  DropBlankText(doc);
  ResetTree(std::make_shared<XmlTree>(doc));
  state_->error = {};
  return true;
}

// A check only: either value passes and nothing is stored, so selection works alike after "XPath"
// and "XSLPattern".
void XmlDocument::setProperty(TextView name, TextView value) const {
  if (name == U"SelectionLanguage" && (value == U"XPath" || value == U"XSLPattern")) return;
  throw EngineError(kErrInvalidCall, T("XML"), T("Unsupported document property: ") + Text(name));
}

// xmlValidateQName returns 0 for a valid name. No namespace is looked up: "a:b" stays whole as the
// name of a node in no namespace, and XmlNode::baseName cuts it at the colon.
XmlNode XmlDocument::createElement(TextView name) const {
  const std::string qname = ToXmlUtf8(name);
  if (xmlValidateQName(X(qname), 0) != 0) {
    throw EngineError(kErrInvalidCall, T("XML"), T("Invalid element name: ") + Text(name));
  }
  xmlNodePtr node = xmlNewDocNode(state_->tree->Doc(), nullptr, X(qname), nullptr);
  if (!node) throw std::bad_alloc();
  // The library frees with a document only what is linked into it, so a new node goes to AddLoose.
  state_->tree->AddLoose(node);
  return XmlNode(state_->tree, node);
}

XmlNode XmlDocument::createCDATASection(TextView text) const {
  const std::string utf8 = ToXmlUtf8(text);
  xmlNodePtr node = xmlNewCDataBlock(state_->tree->Doc(), X(utf8), static_cast<int>(utf8.size()));
  if (!node) throw std::bad_alloc();
  state_->tree->AddLoose(node);
  return XmlNode(state_->tree, node);
}

XmlNode XmlDocument::createComment(TextView text) const {
  const std::string utf8 = SafeComment(ToXmlUtf8(text));
  xmlNodePtr node = xmlNewDocComment(state_->tree->Doc(), X(utf8));
  if (!node) throw std::bad_alloc();
  state_->tree->AddLoose(node);
  return XmlNode(state_->tree, node);
}

XmlNode XmlDocument::importNode(const XmlNode& node, bool deep) const {
  xmlNodePtr from = node.Raw();
  if (!from || from->type == XML_DOCUMENT_NODE || from->type == XML_ATTRIBUTE_NODE) {
    throw EngineError(kErrInvalidCall, T("XML"), T("This node type cannot be imported"));
  }
  // Mode 2 copies the node with its attributes and namespace declarations but no children; 1 takes
  // the whole subtree.
  xmlNodePtr copy = xmlDocCopyNode(from, state_->tree->Doc(), deep ? 1 : 2);
  if (!copy) throw std::bad_alloc();
  state_->tree->AddLoose(copy);
  return XmlNode(state_->tree, copy);
}

XmlNode XmlDocument::createTextNode(TextView text) const {
  const std::string utf8 = ToXmlUtf8(text);
  xmlNodePtr node = xmlNewDocText(state_->tree->Doc(), X(utf8));
  if (!node) throw std::bad_alloc();
  state_->tree->AddLoose(node);
  return XmlNode(state_->tree, node);
}

std::vector<Text> XmlDocument::namespaces() const {
  std::vector<Text> uris;
  xmlDocPtr doc = state_->tree->Doc();
  xmlNodePtr top = reinterpret_cast<xmlNodePtr>(doc);
  for (xmlNodePtr cur = doc->children; cur; cur = NextInOrder(cur, top)) {
    if (cur->type != XML_ELEMENT_NODE) continue;
    for (xmlNsPtr ns = cur->nsDef; ns; ns = ns->next) {
      Text uri = FromXmlUtf8(ns->href);
      // Compared by URI alone: two prefixes for one URI give one entry, at the place of the first
      // declaration.
      if (std::find(uris.begin(), uris.end(), uri) == uris.end()) uris.push_back(std::move(uri));
    }
  }
  return uris;
}

}  // namespace platform

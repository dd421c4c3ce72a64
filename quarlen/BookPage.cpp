#include "quarlen/BookPage.h"

#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>

#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "quarlen/BookText.h"

namespace quarlen {

namespace {

using HtmlDocPtr = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;
using Anchors = std::unordered_map<std::string, std::string>;

bool Named(const xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE && xmlStrcasecmp(node->name, BAD_CAST name) == 0;
}

std::string Attribute(const xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, BAD_CAST name);
  if (!value) return {};
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

void SetAttribute(xmlNode* node, const char* name, const std::string& value) {
  xmlSetProp(node, BAD_CAST name, BAD_CAST value.c_str());
}

std::string LowerAscii(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return text;
}

// Elements that have no place in a printed book.
bool IsDropped(const xmlNode* node) {
  for (const char* name : {"script", "noscript", "iframe", "object", "embed", "form", "link", "meta", "base",
                           "style", "title"}) {
    if (Named(node, name)) return true;
  }
  return LowerAscii(Attribute(node, "class")).find("menu") != std::string::npos;
}

// A colour as the pages write one: a name or a #hex value, nothing that
// could carry a further declaration into a style.
bool IsPlainColour(std::string_view colour) {
  if (colour.empty() || colour.size() > 32) return false;
  for (size_t i = 0; i < colour.size(); ++i) {
    const char c = colour[i];
    const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!letterOrDigit && !(c == '#' && i == 0)) return false;
  }
  return true;
}

// The renderer reads styles, not the colour attribute of a font element,
// by which the source pages colour their keywords, comments and names: the
// colour becomes the first declaration of the element's style, so a colour
// the style gives still wins, as it does in a browser.
void ColourAsStyle(xmlNode* node) {
  if (!Named(node, "font")) return;
  const std::string colour = Attribute(node, "color");
  if (!IsPlainColour(colour)) return;
  const std::string style = Attribute(node, "style");
  SetAttribute(node, "style", "color: " + colour + (style.empty() ? "" : "; " + style));
}

bool HasScheme(std::string_view href) {
  const auto colon = href.find(':');
  return colon != std::string_view::npos && colon < href.find_first_of("/#?");
}

// The link's target inside the book, or "" when it leads out of it.
std::string BookTarget(const std::string& href, const std::string& pageId, const Anchors& pageIds) {
  if (href.empty() || HasScheme(href)) return {};
  const auto hash = href.find('#');
  const std::string file = href.substr(0, hash);
  const std::string fragment = hash == std::string::npos ? std::string() : href.substr(hash + 1);
  std::string target = pageId;
  if (!file.empty()) {
    const auto found = pageIds.find(file);
    if (found == pageIds.end()) return {};
    target = found->second;
  }
  return fragment.empty() ? "#" + target : "#" + target + "-" + fragment;
}

// Replaces the element by its children.
void Unwrap(xmlNode* node) {
  while (xmlNode* child = node->children) {
    xmlUnlinkNode(child);
    xmlAddPrevSibling(node, child);
  }
  xmlUnlinkNode(node);
  xmlFreeNode(node);
}

class Rewriter {
 public:
  Rewriter(const std::string& pageId, const Anchors& pageIds) : pageId_(pageId), pageIds_(pageIds) {}

  // Iterative, so that a deeply nested page cannot exhaust the stack.
  void Run(xmlNode* top) {
    std::vector<xmlNode*> pending;
    for (xmlNode* child = top->children; child; child = child->next) pending.push_back(child);
    std::vector<xmlNode*> unwrap;
    std::vector<xmlNode*> drop;
    std::vector<xmlNode*> texts;
    std::vector<xmlNode*> tables;
    while (!pending.empty()) {
      xmlNode* node = pending.back();
      pending.pop_back();
      if (node->type == XML_TEXT_NODE) texts.push_back(node);
      if (node->type != XML_ELEMENT_NODE) continue;
      if (IsDropped(node) || IsForeignImage(node)) {
        drop.push_back(node);
        continue;
      }
      Rewrite(node, unwrap);
      if (Named(node, "table")) tables.push_back(node);
      for (xmlNode* child = node->children; child; child = child->next) pending.push_back(child);
    }
    for (xmlNode* node : drop) {
      xmlUnlinkNode(node);
      xmlFreeNode(node);
    }
    for (xmlNode* text : texts) MarkLongRuns(text);
    // Innermost first never matters: unwrapping keeps the children.
    for (xmlNode* node : unwrap) Unwrap(node);
    for (xmlNode* table : tables) MarkBlockTable(table);
  }

 private:
  // Each long run of the text may break, so that it wraps inside the page
  // and a table column holding it can be made narrow enough to fit; the
  // words around it keep their normal breaks. A run that may break
  // anywhere goes into a span of its own, a longer one gets break points.
  // The text node keeps what comes before the first span; the rest follows
  // it. Only elements are placed right after a text node, so libxml2 does
  // not merge the new text nodes into their neighbours.
  static void MarkLongRuns(xmlNode* text) {
    if (!text->content) return;
    const std::string content(reinterpret_cast<const char*>(text->content));
    const auto runs = LongRuns(content);
    if (runs.empty()) return;
    std::string pending;
    xmlNode* last = nullptr;
    const auto flush = [&] {
      if (!last) {
        xmlNodeSetContentLen(text, BAD_CAST pending.data(), static_cast<int>(pending.size()));
        last = text;
      } else if (!pending.empty()) {
        last = xmlAddNextSibling(last, xmlNewDocTextLen(text->doc, BAD_CAST pending.data(),
                                                        static_cast<int>(pending.size())));
      }
      pending.clear();
    };
    size_t copied = 0;
    for (const auto& [start, length] : runs) {
      pending.append(content, copied, start - copied);
      const std::string_view run = std::string_view(content).substr(start, length);
      copied = start + length;
      if (CharacterCount(run) > kLongestSpannedRun) {
        pending += WithBreakPoints(run);
        continue;
      }
      flush();
      xmlNode* span = xmlNewDocNode(text->doc, nullptr, BAD_CAST "span", nullptr);
      xmlSetProp(span, BAD_CAST "class", BAD_CAST kLongRunClass);
      xmlAddChild(span, xmlNewDocTextLen(text->doc, BAD_CAST run.data(), static_cast<int>(run.size())));
      last = xmlAddNextSibling(last, span);
    }
    pending.append(content, copied);
    flush();
  }

  // A table of one row of one cell (a page's source) is laid out as a
  // block of the width the table would take: as a table, the cell's whole
  // text is laid out twice more to find the narrowest and widest its
  // column could be, which for a long source costs more than its own
  // layout, and a line whose words are spread over several elements (a
  // coloured list of literals) is taken for one word and makes the table
  // wider than the page. The elements stay what they are, so the page's
  // styles for them still apply; the class makes them blocks.
  static void MarkBlockTable(xmlNode* table) {
    // Cell spacing would have to be drawn by the block; a cell of a width
    // of its own would not fill it.
    if (xmlHasProp(table, BAD_CAST "cellspacing")) return;
    xmlNode* row = OnlyChild(table, {"tbody", "tr"});
    if (row && Named(row, "tbody")) row = OnlyChild(row, {"tr"});
    xmlNode* cell = row ? OnlyChild(row, {"td", "th"}) : nullptr;
    if (!cell || xmlHasProp(cell, BAD_CAST "width")) return;
    for (xmlNode* node : {table, row, cell}) {
      const std::string classes = Attribute(node, "class");
      SetAttribute(node, "class", classes.empty() ? kBlockTableClass : classes + " " + kBlockTableClass);
    }
  }

  // The element's only child, if it is named one of names and nothing
  // else but blanks and comments is beside it.
  static xmlNode* OnlyChild(xmlNode* parent, std::initializer_list<const char*> names) {
    xmlNode* only = nullptr;
    for (xmlNode* child = parent->children; child; child = child->next) {
      if (child->type == XML_COMMENT_NODE || (child->type == XML_TEXT_NODE && IsBlank(child))) continue;
      if (only || child->type != XML_ELEMENT_NODE) return nullptr;
      only = child;
    }
    if (!only) return nullptr;
    for (const char* name : names) {
      if (Named(only, name)) return only;
    }
    return nullptr;
  }

  static bool IsBlank(const xmlNode* text) {
    for (const xmlChar* c = text->content; c && *c; ++c) {
      if (*c != ' ' && *c != '\t' && *c != '\n' && *c != '\r' && *c != '\f') return false;
    }
    return true;
  }

  // An image, or an SVG element that draws a file, from outside the
  // output folder.
  static bool IsForeignImage(const xmlNode* node) {
    if (Named(node, "img")) return !IsFolderUrl(Attribute(node, "src"));
    for (const char* name : {"image", "use", "feimage"}) {
      if (!Named(node, name)) continue;
      for (const char* link : {"href", "xlink:href", "src"}) {
        if (xmlHasProp(node, BAD_CAST link) && !IsFolderUrl(Attribute(node, link))) return true;
      }
    }
    return false;
  }

  // Scripts and the attributes through which a page could name more files
  // (a style's url(), an image's other sources).
  static bool IsDroppedAttribute(const xmlAttr* attr) {
    if (xmlStrncasecmp(attr->name, BAD_CAST "on", 2) == 0) return true;
    if (xmlStrcasecmp(attr->name, BAD_CAST "srcset") == 0 || xmlStrcasecmp(attr->name, BAD_CAST "background") == 0) {
      return true;
    }
    if (xmlStrcasecmp(attr->name, BAD_CAST "style") != 0) return false;
    xmlChar* value = xmlNodeListGetString(attr->doc, attr->children, 1);
    const std::string lower = LowerAscii(value ? reinterpret_cast<const char*>(value) : "");
    xmlFree(value);
    return lower.find("url") != std::string::npos || lower.find('\\') != std::string::npos ||
           lower.find("image") != std::string::npos;
  }

  void Rewrite(xmlNode* node, std::vector<xmlNode*>& unwrap) {
    for (xmlAttr* attr = node->properties; attr;) {
      xmlAttr* next = attr->next;
      if (IsDroppedAttribute(attr)) xmlRemoveProp(attr);
      attr = next;
    }
    ColourAsStyle(node);
    const std::string id = Attribute(node, "id");
    if (!id.empty()) SetAttribute(node, "id", pageId_ + "-" + id);
    if (!Named(node, "a")) return;
    const std::string name = Attribute(node, "name");
    if (!name.empty()) {
      xmlUnsetProp(node, BAD_CAST "name");
      if (id.empty()) SetAttribute(node, "id", pageId_ + "-" + name);
    }
    if (!xmlHasProp(node, BAD_CAST "href")) return;
    const std::string target = BookTarget(Attribute(node, "href"), pageId_, pageIds_);
    if (target.empty()) {
      unwrap.push_back(node);
    } else {
      SetAttribute(node, "href", target);
      xmlUnsetProp(node, BAD_CAST "target");
    }
  }

  const std::string& pageId_;
  const Anchors& pageIds_;
};

xmlNode* FindBody(xmlNode* node) {
  std::vector<xmlNode*> pending = {node};
  while (!pending.empty()) {
    xmlNode* current = pending.back();
    pending.pop_back();
    if (Named(current, "body")) return current;
    for (xmlNode* child = current->children; child; child = child->next) {
      if (child->type == XML_ELEMENT_NODE) pending.push_back(child);
    }
  }
  return nullptr;
}

}  // namespace

std::string BookPageBody(const std::string& html, const std::string& pageId, const Anchors& pageIds) {
  HtmlDocPtr doc(htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr, "UTF-8",
                                HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET),
                 &xmlFreeDoc);
  if (!doc) return {};
  xmlNode* body = FindBody(xmlDocGetRootElement(doc.get()));
  if (!body) return {};
  Rewriter(pageId, pageIds).Run(body);
  xmlBufferPtr buffer = xmlBufferCreate();
  for (xmlNode* child = body->children; child; child = child->next) htmlNodeDump(buffer, doc.get(), child);
  std::string out(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
  xmlBufferFree(buffer);
  return out + "\n";
}

}  // namespace quarlen

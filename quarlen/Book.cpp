/*
 * Builds one HTML book from an output folder's XML document and pages, styled for a paged
 * renderer. PlanBook comes first: it parses the document, reads the settings and lets Planner
 * flatten the table of contents into an ordered list of headings and pages with ids. RenderBook
 * then writes head, title page, contents and items from that plan, and can report where the body
 * may be cut into parts. The plan's PageIds map keeps a file from entering the book twice. A
 * document that cannot be used throws, while an unusable page costs only a message.
 */
#include "quarlen/Book.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "platform/Paths.h"
#include "quarlen/BookPage.h"
#include "quarlen/BookText.h"

namespace quarlen {

namespace fs = std::filesystem;

namespace {

using DocPtr = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

bool IsElement(const xmlNode* node, const char* name) {
  return node && node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, BAD_CAST name);
}

// The value is a copy that libxml2 allocates, so it is released with xmlFree. A missing attribute
// and an empty one both give an empty text, on which the callers' fallbacks rest.
std::string Attribute(const xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, BAD_CAST name);
  if (!value) return {};
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

std::string Content(const xmlNode* node) {
  if (!node) return {};
  xmlChar* value = xmlNodeGetContent(node);
  if (!value) return {};
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

// Accepts null and may return it, as Content accepts it, so lookups nest without checks:
// Content(Child(node, "Name")) is empty when a step is missing. Only direct children are searched,
// and the first match wins.
const xmlNode* Child(const xmlNode* node, const char* name) {
  for (const xmlNode* child = node ? node->children : nullptr; child; child = child->next) {
    if (IsElement(child, name)) return child;
  }
  return nullptr;
}

DocPtr ParseDocument(const fs::path& path) {
  const auto bytes = platform::ReadFileBytes(path, kMaxDocumentBytes);
  if (!bytes) throw std::runtime_error("The XML document [" + path.string() + "] could not be read.");
  DocPtr doc(xmlReadMemory(bytes->data(), static_cast<int>(bytes->size()), nullptr, nullptr,
                           XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
             &xmlFreeDoc);
  if (!doc) throw std::runtime_error("The XML document [" + path.string() + "] is not well-formed.");
  // The parser fills intSubset when it meets a DOCTYPE, so a document that declares its own
  // entities stops here.
  if (doc->intSubset) throw std::runtime_error("The XML document declares a document type; it was refused.");
  const xmlNode* root = xmlDocGetRootElement(doc.get());
  if (!IsElement(root, "Brevamark")) throw std::runtime_error("The XML document is not a Cartalune document.");
  return doc;
}

class Planner {
 public:
  Planner(const fs::path& folder, std::ostream& messages, BookPlan& plan)
      : folder_(folder), messages_(messages), plan_(plan) {}

  void Entries(const xmlNode* content, int depth) {
    for (const xmlNode* entry = content ? content->children : nullptr; entry; entry = entry->next) {
      if (!IsElement(entry, "Entry")) continue;
      const std::string display = Attribute(entry, "DisplayText");
      Page(Attribute(entry, "file"), display.empty() ? Attribute(entry, "name") : display, depth);
    }
  }

  void Chapter(const xmlNode* chapter, int depth) {
    const std::string display = Attribute(chapter, "display");
    Heading(display.empty() ? Attribute(chapter, "name") : display, depth);
    // The chapter's own pages come before its subchapters, whatever their order in the document,
    // so none of them is listed behind a subchapter. With the chapter at depth 0, its pages and
    // subchapters are at 1 and the subchapters' pages at 2.
    for (const xmlNode* child = chapter->children; child; child = child->next) {
      if (IsElement(child, "content")) Entries(child, depth + 1);
    }
    for (const xmlNode* child = chapter->children; child; child = child->next) {
      if (IsElement(child, "chapter")) Chapter(child, depth + 1);
    }
  }

  void Heading(const std::string& title, int depth) {
    BookItem item;
    item.Chapter = true;
    item.Depth = depth;
    item.Title = title;
    item.Id = "chapter-" + std::to_string(++chapters_);
    plan_.Items.push_back(std::move(item));
  }

  // The pages of the entries that no earlier part of the book holds.
  std::vector<std::pair<std::string, std::string>> Missed(const xmlNode* objects) const {
    std::vector<std::pair<std::string, std::string>> missed;
    for (const xmlNode* entry = objects ? objects->children : nullptr; entry; entry = entry->next) {
      if (!IsElement(entry, "Entry")) continue;
      const std::string file = Attribute(entry, "file");
      if (!file.empty() && !plan_.PageIds.contains(file)) missed.emplace_back(file, Attribute(entry, "name"));
    }
    return missed;
  }

 private:
  void Page(const std::string& file, const std::string& title, int depth) {
    // The first place where a file is met wins; later mentions are dropped without a message.
    if (file.empty() || plan_.PageIds.contains(file)) return;
    // The name comes from the document and is joined to the folder below, so one that is not a
    // plain file name is turned away before the disk is asked.
    if (!IsPlainFileName(file)) {
      messages_ << "Skipped [" << file << "]: not a plain file name in the output folder.\n";
      return;
    }
    std::error_code ec;
    if (!fs::is_regular_file(folder_ / file, ec)) {
      messages_ << "Skipped [" << file << "]: the page was not found.\n";
      return;
    }
    BookItem item;
    item.Depth = depth;
    item.Title = title.empty() ? file : title;
    item.File = file;
    // The map's size before the insertion gives the number: the first page is "page-1", and
    // skipped files leave no gap.
    item.Id = "page-" + std::to_string(plan_.PageIds.size() + 1);
    plan_.PageIds.emplace(file, item.Id);
    plan_.Items.push_back(std::move(item));
  }

  const fs::path& folder_;
  std::ostream& messages_;
  BookPlan& plan_;
  int chapters_ = 0;
};

void ReadSettings(const xmlNode* root, BookSettings& settings) {
  const xmlNode* node = Child(root, "Settings");
  settings.Name = Content(Child(node, "Name"));
  settings.Header = Content(Child(node, "ProjectHeader"));
  settings.Description = Content(Child(node, "Description"));
  settings.Copyright = Content(Child(node, "Copyright"));
  settings.Stylesheet = Content(Child(node, "Stylesheet"));
  settings.Categorization = Content(Child(node, "PDFCategorization"));
}

// Text shown in the book: escaped, its long runs given break points.
std::string Shown(const std::string& text) { return EscapeHtml(WithBreakPoints(text)); }

std::string Lines(const std::string& text) {
  std::string out;
  // The escaping comes first, as it would turn the added break tags into visible text. "\r\n"
  // gives one break, since the "\r" is dropped.
  for (const char c : Shown(text)) {
    if (c == '\r') continue;
    out += c == '\n' ? std::string("<br/>") : std::string(1, c);
  }
  return out;
}

// A page right after a chapter heading stays on the heading's sheet, because the sibling rule
// outranks the plain page rule by specificity. RenderBook cuts parts by the same condition, so the
// two must change together. Headings inside pages get no bookmark level, which leaves the outline
// to the plan's items.
std::string StyleSheet(const BookSettings& settings, const std::string& pageSizeCss) {
  return "@page { size: " + pageSizeCss +
         "; margin: 2cm 1.8cm;"
         " @bottom-right { content: counter(page); font-size: 9pt; }"
         " @bottom-left { content: " +
         CssString(settings.Copyright) +
         "; font-size: 8pt; } }\n"
         // The title page is named rather than first, so that a part of the
         // book laid out on its own keeps the footer of its first page.
         "@page quarlen-title { @bottom-right { content: none; } @bottom-left { content: none; } }\n"
         ".quarlen-title { page: quarlen-title; break-after: page; text-align: center; padding-top: 30%; }\n"
         ".quarlen-contents { break-after: page; }\n"
         ".quarlen-contents p { margin: 0.15em 0; }\n"
         ".quarlen-contents a { color: inherit; text-decoration: none; }\n"
         // The renderer gives each link the number of the page it leads to.
         ".quarlen-contents a::after { content: leader('.') attr(data-page); }\n"
         ".quarlen-chapter { break-before: page; }\n"
         ".quarlen-page { break-before: page; bookmark-label: attr(data-title); }\n"
         ".quarlen-chapter + .quarlen-page { break-before: auto; }\n"
         ".quarlen-page h1, .quarlen-page h2, .quarlen-page h3, .quarlen-page h4, .quarlen-page h5,"
         " .quarlen-page h6 { bookmark-level: none; }\n"
         // Nothing may run past the right margin: lines wrap, also in cells
         // marked not to, long runs break anywhere or at their break points
         // (anywhere too where a column is narrower than a piece), and
         // tables and images are never wider than the page.
         ".quarlen-page { overflow-wrap: break-word; }\n"
         ".quarlen-page td, .quarlen-page th, .quarlen-page [nowrap] { white-space: normal; }\n"
         ".quarlen-page pre { white-space: pre-wrap; }\n"
         ".quarlen-page ." +
         std::string(kLongRunClass) +
         " { word-break: break-all; }\n"
         ".quarlen-page table, .quarlen-page img { max-width: 100%; }\n"
         // A table of one cell laid out as blocks (BookPage.h); its padding
         // keeps the cell where the table's spacing put it.
         ".quarlen-page ." +
         std::string(kBlockTableClass) + ", .quarlen-page table." + std::string(kBlockTableClass) +
         " > tbody { display: block; }\n"
         ".quarlen-page table." +
         std::string(kBlockTableClass) + " { padding: 2px; }\n";
}

std::string Head(const BookPlan& plan, const fs::path& folder, const std::string& pageSizeCss) {
  const BookSettings& s = plan.Settings;
  std::string head = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" + EscapeHtml(s.Name) +
                     "</title>\n";
  std::error_code ec;
  // The project's style sheet is linked ahead of the style block, so the rules from StyleSheet win
  // where specificity is equal.
  if (IsPlainFileName(s.Stylesheet) && fs::is_regular_file(folder / s.Stylesheet, ec)) {
    head += "<link rel=\"stylesheet\" href=\"" + EscapeHtml(s.Stylesheet) + "\">\n";
  }
  return head + "<style>\n" + StyleSheet(s, pageSizeCss) + "</style>\n</head>\n<body>\n";
}

std::string TitlePage(const BookSettings& s) {
  return "<div class=\"quarlen-title\">\n<h1 style=\"bookmark-level: none\">" + Shown(s.Name) + "</h1>\n<p>" +
         Lines(s.Header) + "</p>\n<p>" + Lines(s.Description) + "</p>\n<p>" + Lines(s.Copyright) + "</p>\n</div>\n";
}

std::string Contents(const BookPlan& plan) {
  std::string out = "<div class=\"quarlen-contents\">\n<h1 style=\"bookmark-level: none\">Contents</h1>\n";
  for (const BookItem& item : plan.Items) {
    // Three ex per level: an item at depth 2 is indented by 6ex. The link leads to the id that
    // ItemHtml writes for the same item.
    out += "<p style=\"margin-left: " + std::to_string(item.Depth * 3) + "ex\"><a href=\"#" +
           item.Id + "\">" + Shown(item.Title) + "</a></p>\n";
  }
  return out + "</div>\n";
}

std::string Level(int depth) { return std::to_string(depth + 1); }

std::string ItemHtml(const BookPlan& plan, const BookItem& item, const fs::path& folder, std::ostream& messages) {
  const std::string level = Level(item.Depth);
  if (item.Chapter) {
    // HTML has no heading beyond h6, but the bookmark level goes on counting: depth 7 gives h6
    // with level 8.
    const std::string tag = "h" + std::to_string(std::min(item.Depth + 1, 6));
    return "<" + tag + " class=\"quarlen-chapter\" id=\"" + item.Id + "\" style=\"bookmark-level: " + level + "\">" +
           Shown(item.Title) + "</" + tag + ">\n";
  }
  const auto page = platform::ReadFileBytes(folder / item.File, kMaxPageBytes);
  // The section is still written for a page that cannot be read, because the contents already link
  // to its id.
  if (!page) messages << "Skipped [" << item.File << "]: the page could not be read.\n";
  std::string html = "<section class=\"quarlen-page\" id=\"" + item.Id + "\" data-title=\"" + EscapeHtml(item.Title) +
                     "\" style=\"bookmark-level: " + level + "\">\n";
  if (page) html += BookPageBody(*page, item.Id, plan.PageIds);
  return html + "</section>\n";
}

// The bounds of the parts that cut asks for. cuts holds the places where a
// part may begin, the last being the end.
BookBounds CutBook(std::size_t headEnd, const std::vector<std::size_t>& cuts, const BookCut& cut) {
  const std::size_t body = cuts.back() - cuts.front();
  // An even share of the body, raised to MinBytes and then held to kPartBytes, which wins if the
  // two conflict. Parts of 0 counts as 1, and the outer max keeps the size above 0. A body of 1000
  // bytes in 4 parts with MinBytes 300 gives 250, raised to 300 if kPartBytes allows it.
  const std::size_t size = std::max<std::size_t>(
      1, std::min(std::max(body / std::max<std::size_t>(1, cut.Parts), cut.MinBytes), kPartBytes));
  BookBounds bounds = {headEnd, cuts.front()};
  for (std::size_t n = 1; n + 1 < cuts.size(); ++n) {
    // A part ends at the first cut that brings it to size, so only the last can fall short. With
    // cuts 100, 150, 260, 300 and size 120, 150 is passed over, 260 is taken and the end is added
    // below, leaving 40 bytes for the last part.
    if (cuts[n] - bounds.back() >= size) bounds.push_back(cuts[n]);
  }
  // In a book without items the end equals the start, and adding it again would make an empty
  // part.
  if (cuts.back() > bounds.back()) bounds.push_back(cuts.back());
  return bounds;
}

}  // namespace

std::optional<std::string> PageSizeCss(std::string_view name) {
  if (name == "Letter") return "letter";
  if (name == "Legal") return "legal";
  if (name == "A4") return "A4";
  return std::nullopt;
}

BookPlan PlanBook(const fs::path& folder, const std::string& xmlFile, std::ostream& messages) {
  const DocPtr doc = ParseDocument(folder / xmlFile);
  const xmlNode* root = xmlDocGetRootElement(doc.get());
  BookPlan plan;
  ReadSettings(root, plan.Settings);
  Planner planner(folder, messages, plan);
  const xmlNode* toc = Child(root, "toc");
  for (const xmlNode* child = toc ? toc->children : nullptr; child; child = child->next) {
    if (IsElement(child, "content")) planner.Entries(child, 0);
    if (IsElement(child, "chapter")) planner.Chapter(child, 0);
  }
  const auto missed = planner.Missed(Child(Child(root, "Index"), "Objects"));
  if (!missed.empty()) {
    const std::string& caption = plan.Settings.Categorization;
    planner.Heading(caption.empty() ? std::string("Other objects") : caption, 0);
    const xmlNode* objects = Child(Child(root, "Index"), "Objects");
    // The whole index is walked again, and Page drops what the book already holds. The list of
    // missed pages only decides whether the heading is needed.
    planner.Entries(objects, 1);
  }
  return plan;
}

std::string RenderBook(const BookPlan& plan, const fs::path& folder, const std::string& pageSizeCss,
                       std::ostream& messages, BookBounds* bounds, const BookCut& cut) {
  std::string book = Head(plan, folder, pageSizeCss);
  const std::size_t headEnd = book.size();
  book += TitlePage(plan.Settings) + Contents(plan);
  // Offsets stay valid because the book only grows at its end. The first marks the start of the
  // items, which is why the loop adds none for item 0.
  std::vector<std::size_t> cuts = {book.size()};
  for (std::size_t at = 0; at < plan.Items.size(); ++at) {
    // A part may begin only where a page break is forced anyway: at a
    // chapter, or at a page that does not follow its chapter's heading.
    if (at > 0 && (plan.Items[at].Chapter || !plan.Items[at - 1].Chapter)) cuts.push_back(book.size());
    book += ItemHtml(plan, plan.Items[at], folder, messages);
  }
  cuts.push_back(book.size());
  // A null bounds means that the caller wants no parts. The head before the first bound and the
  // closing tags after the last belong to no part.
  if (bounds) *bounds = CutBook(headEnd, cuts, cut);
  return book + "</body>\n</html>\n";
}

}  // namespace quarlen

#pragma once
// The book the PDF is rendered from: a title page, the contents with page
// numbers, then the chapters of the XML document's contents ("toc") as
// headings and bookmarks, each page the contents name once and in order,
// and last the indexed objects the contents did not reach.
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quarlen {

// The CSS page size for "Letter", "Legal" or "A4"; nothing for any other.
std::optional<std::string> PageSizeCss(std::string_view name);

struct BookSettings {
  std::string Name, Header, Description, Copyright, Stylesheet, Categorization;
};

struct BookItem {
  bool Chapter = false;
  int Depth = 0;       // 0 for a top chapter and the pages outside any chapter
  std::string Title;   // display text, else name
  std::string File;    // pages only
  std::string Id;      // the anchor in the book
};

struct BookPlan {
  BookSettings Settings;
  std::vector<BookItem> Items;
  std::unordered_map<std::string, std::string> PageIds;  // page file -> anchor
};

// Reads the XML document (no network, no document type) and lays out the
// book. Pages that are not plain names in the folder, or are missing, are
// reported on messages and skipped. Throws std::runtime_error when the
// document cannot be read.
BookPlan PlanBook(const std::filesystem::path& folder, const std::string& xmlFile, std::ostream& messages);

// The whole book as UTF-8 HTML.
std::string RenderBook(const BookPlan& plan, const std::filesystem::path& folder, const std::string& pageSizeCss,
                       std::ostream& messages);

// Biggest XML document and page read.
inline constexpr std::uintmax_t kMaxDocumentBytes = 256u << 20;
inline constexpr std::uintmax_t kMaxPageBytes = 32u << 20;

}  // namespace quarlen

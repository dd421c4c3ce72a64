#pragma once
// The book the PDF is rendered from: a title page, the contents with page
// numbers, then the chapters of the XML document's contents ("toc") as
// headings and bookmarks, each page the contents name once and in order,
// and last the indexed objects the contents did not reach.
#include <cstddef>
#include <cstdint>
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

// Where the book may be cut into parts that are laid out on their own: the
// byte offsets where its head ends, where its title page and contents end,
// and where each further part ends, the last being where the tail begins.
// Each part starts on a page of its own.
using BookBounds = std::vector<std::size_t>;

// The most text of the book in one part, unless a page is larger: the
// renderer's memory grows with it, and its time faster than that.
inline constexpr std::size_t kPartBytes = 256u << 10;
// The least text of the book in one part, unless the book is smaller: a
// part's process takes about a second to start.
inline constexpr std::size_t kMinPartBytes = 64u << 10;

// How to cut the book: into Parts parts of about equal size, more when parts
// would be larger than kPartBytes, fewer when they would be smaller than
// MinBytes or the book has fewer places to cut.
struct BookCut {
  std::size_t Parts = 1;
  std::size_t MinBytes = kMinPartBytes;
};

// The whole book as UTF-8 HTML, and, when bounds is given, where it is cut.
std::string RenderBook(const BookPlan& plan, const std::filesystem::path& folder, const std::string& pageSizeCss,
                       std::ostream& messages, BookBounds* bounds = nullptr, const BookCut& cut = {});

// Biggest XML document and page read.
inline constexpr std::uintmax_t kMaxDocumentBytes = 256u << 20;
inline constexpr std::uintmax_t kMaxPageBytes = 32u << 20;
}  // namespace quarlen

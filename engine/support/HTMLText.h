#pragma once
// How text from the model goes into a page. A name (object, section,
// project) is raw text: it is unmasked and then escaped exactly once, at the
// point where it is put into HTML text or an attribute value. Text that went
// through SectionSQLCode is HTML already, and so is help text that authors
// wrote as HTML; neither passes through here.
#include <functional>
#include <vector>

#include "platform/HTMLEscape.h"
#include "platform/Text.h"

namespace fendrake {

// The escaper and its character sets, under the engine's names.
using platform::AppendEscapedHTML;
using platform::EscapeHTML;
using platform::HTMLEscapes;
using platform::HTMLReference;
using platform::kEscapeAll;
using platform::kEscapeHelpName;
using platform::kEscapeQuotes;
// Text of an element (source turned into page text); quotes stay.
inline constexpr HTMLEscapes kEscapeMarkup{true, true, true, false, false};
// A contents entry's text, kept as the help project's readers have always
// read it: ">" stays.
inline constexpr HTMLEscapes kEscapeEntryText{true, true, false, true, true};
// The same for an entry's name in the help contents: no control characters.
inline constexpr HTMLEscapes kEscapeHelpEntryText{true, true, false, true, true, true};

// Every mask of the parsers undone (quotes, comment markers, "[", keyword
// letters, run-time marks), in a name or a whole page.
platform::Text UnmaskedText(platform::TextView text);
// The same, in place (a whole page is not copied for it).
void UnmaskInPlace(platform::Text& text);
// The same for a page given a piece at a time, never joined whole: emit
// receives the unmasked page a bounded stretch at a time, in order, and the
// stretches together are what UnmaskInPlace makes of the joined pieces.
class PageUnmasker {
 public:
  explicit PageUnmasker(std::function<void(platform::TextView)> emit);
  ~PageUnmasker();
  PageUnmasker(const PageUnmasker&) = delete;
  PageUnmasker& operator=(const PageUnmasker&) = delete;
  void Add(platform::TextView piece);
  // Hands on what is left; call once, after the last piece.
  void Finish();

 private:
  void Flush(bool last);
  std::function<void(platform::TextView)> emit_;
  platform::Text stretch_;
};
void UnmaskPieces(const std::vector<platform::TextView>& pieces,
                  const std::function<void(platform::TextView)>& emit);

// A raw name as HTML: unmasked, then escaped.
platform::Text HTMLName(platform::TextView name);
// The same, appended to out; a name without masks is escaped as it is, with
// no copy between.
void AppendHTMLName(platform::Text& out, platform::TextView name);

// An author's description for a page: every carriage return and line feed
// pair becomes "<br/>"; the rest is the author's HTML.
platform::Text DescriptionHTML(platform::TextView description);

// Text taken from SQL (a name that links nowhere, a default, a message) as
// page text: unmasked and made HTML by SectionSQLCode, so runs of blanks and
// line breaks stay visible.
platform::Text SQLTextAsHTML(platform::TextView text);

}  // namespace fendrake

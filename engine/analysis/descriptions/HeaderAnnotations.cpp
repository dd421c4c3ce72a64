#include "engine/analysis/descriptions/HeaderAnnotations.h"

#include <cwchar>

#include "engine/analysis/descriptions/ObjectAnnotations.h"
#include "engine/analysis/text/TextRoutines.h"
#include "engine/support/HelpComments.h"
#include "engine/support/RegExpObject.h"
#include "engine/support/ScanText.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"

namespace fendrake {

namespace {
constexpr size_t kTagLength = 4;  // "##AT", "##PH"

// Whether "##" at at is followed by the marker's letters (any case) and
// no word character.
bool MarkerAt(TextView text, size_t at, TextView letters) {
  const size_t end = at + 2 + letters.size();
  if (end > text.size() || !platform::EqualsNoCase(text.substr(at + 2, letters.size()), letters)) return false;
  return end == text.size() || !IsPatternWordCharacter(text[end]);
}

// The next "#" at or after from (the C library's wide search is
// vectorised; its wide characters are the text's 32-bit units).
size_t NextHash(TextView text, size_t from) {
  static_assert(sizeof(wchar_t) == sizeof(char32_t));
  if (from >= text.size()) return TextView::npos;
  const auto* data = reinterpret_cast<const wchar_t*>(text.data());
  const wchar_t* found = std::wmemchr(data + from, L'#', text.size() - from);
  return found ? static_cast<size_t>(found - data) : TextView::npos;
}

}  // namespace

// A marker is looked for in every object's comments and code, and "##" is
// common in code (global temporary tables): one pass reads the places
// after each "##" for both markers instead of a pattern run over all of
// the text for each. The answers are those of «##NOV\b» and «##OV\b».
bool OverrideMarker(TextView text, bool forceOverride) {
  bool overridden = forceOverride;
  for (size_t at = NextHash(text, 0); at != TextView::npos; at = NextHash(text, at + 1)) {
    if (at + 1 >= text.size() || text[at + 1] != U'#') continue;
    if (MarkerAt(text, at, U"nov")) return false;  // undoes an override anywhere in the text
    overridden = overridden || MarkerAt(text, at, U"ov");
  }
  return overridden;
}

Text TagLineText(TextView comments, size_t afterTag) {
  if (afterTag > comments.size()) return {};
  TextView rest = comments.substr(afterTag);
  // The line ends at its line break or where its block comment closes; a
  // tag with nothing after it on its line takes nothing from the next.
  rest = rest.substr(0, std::min(rest.find_first_of(U"\r\n"), rest.size()));
  rest = rest.substr(0, std::min(rest.find(U"*/"), rest.size()));
  return platform::TrimBlanks(rest);
}

void AddAppliesToHelp(const ParseContext& ctx, TextView comments, TextView name, int32_t objectType,
                      int32_t iconIndex, TextView pageKey) {
  Guarded("HTMLGenerator", "AddAppliesToHelp", [&] {
    if (name.empty()) return;
    for (const auto& match : ExecutePattern(U"##AT\\b", comments)) {
      LetHostRunOrStop();
      const Text path = TagLineText(comments, match.FirstIndex + kTagLength);
      if (path.empty()) continue;
      AddToCustomGroup(ctx, JoinAppliesToPath(path), name, objectType, iconIndex, pageKey);
    }
  });
}

Text GetPageHeaderHelp(const ParseContext& ctx, TextView comments, TextView currentHeader) {
  return Guarded("HTMLGenerator", "GetPageHeaderHelp", [&] {
    const RegExpMatches lines = ExecutePattern(U"##PH\\b", comments);
    if (lines.empty()) {
      Text block = GetBlockComment(U"##PH_BEGIN\\s+", U"(--)?\\s*##PH_END\\b", comments);
      if (!block.empty()) return block;
      if (!currentHeader.empty()) return Text(currentHeader);
      return ctx.ProjectPageHeader ? *ctx.ProjectPageHeader : Text();
    }
    Text header;
    for (const auto& match : lines) {
      const Text text = TagLineText(comments, match.FirstIndex + kTagLength);
      if (text.empty()) continue;
      header += U' ';
      header += text;
    }
    return header;
  });
}

}  // namespace fendrake

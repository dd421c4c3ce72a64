/*
 * Goes from ticked file types to one "|" separated filter text, and from such a text back to
 * separate name filters. BuildFileFilter() writes description and pattern in turn,
 * SplitFileFilter() reads them in that order, and NameFilterText() renders one resulting entry for
 * a dialog.
 */
#include "desktop/options/FileFilter.h"

#include <algorithm>

namespace desktop::options {
namespace {

using platform::Text;

constexpr char32_t kFixedPairs[] = U"SQL Files (*.sql)|*.sql|Text Files (*.txt)|*.txt|All Files (*.*)|*.*";

Text Join(const std::vector<Text>& parts, char32_t separator) {
  Text joined;
  for (const Text& part : parts) {
    if (!joined.empty()) joined += separator;
    joined += part;
  }
  return joined;
}

// The description without a trailing "(...)" it carries for the eye.
Text BareDescription(const Text& description) {
  Text bare = platform::TrimBlanks(description);
  const size_t open = bare.rfind(U'(');
  // Cuts from the last "(" only when the text ends in ")": "SQL Files (*.sql)" gives "SQL Files".
  if (!bare.empty() && bare.back() == U')' && open != Text::npos) bare = platform::TrimBlanks(bare.substr(0, open));
  return bare;
}

}  // namespace

Text BuildFileFilter(const FileTypeChoice& choice) {
  std::vector<Text> patterns;
  const std::pair<bool, const char32_t*> types[] = {
      {choice.sql, U"*.sql"},   {choice.sp, U"*.sp"},      {choice.ssq, U"*.ssq"},
      {choice.tsq, U"*.tsq"},   {choice.txt, U"*.txt"},    {choice.query, U"*.query"},
      {choice.db, U"*.db"},     {choice.parseRdl && choice.rdl, U"*.rdl"},
      {choice.parseRdl && choice.xml, U"*.xml"},
  };
  for (const auto& [ticked, pattern] : types) {
    if (ticked) patterns.emplace_back(pattern);
  }
  if (!choice.extension.empty()) {
    const Text custom = U"*" + choice.extension;
    // The comparison is exact, so with sql ticked ".sql" adds nothing but ".SQL" adds "*.SQL".
    if (std::find(patterns.begin(), patterns.end(), custom) == patterns.end()) patterns.push_back(custom);
  }
  Text filter;
  if (!patterns.empty()) {
    const Text list = Join(patterns, U';');
    // With sql and txt ticked this is "Selected Files (*.sql;*.txt)|*.sql;*.txt|"; the closing "|"
    // separates it from the fixed pairs.
    filter = U"Selected Files (" + list + U")|" + list + U"|";
  }
  return filter + kFixedPairs;
}

std::vector<NameFilter> SplitFileFilter(platform::TextView filter) {
  const std::vector<Text> pieces = platform::Split(filter, U"|");
  std::vector<NameFilter> filters;
  // Written as i + 1 < size because size - 1 would wrap around for an empty list.
  for (size_t i = 0; i + 1 < pieces.size(); i += 2) {
    NameFilter entry{BareDescription(pieces[i]), {}};
    for (const Text& pattern : platform::Split(pieces[i + 1], U";")) {
      const Text trimmed = platform::TrimBlanks(pattern);
      if (trimmed.empty()) continue;
      entry.patterns.push_back(trimmed == U"*.*" ? Text(U"*") : trimmed);
    }
    // A pair whose pattern part is blank yields no filter.
    if (!entry.patterns.empty()) filters.push_back(std::move(entry));
  }
  return filters;
}

Text NameFilterText(const NameFilter& filter) {
  return filter.description + U" (" + Join(filter.patterns, U' ') + U")";
}

}  // namespace desktop::options

#include "engine/analysis/statements/StringCommands.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "engine/support/Placeholders.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"

namespace fendrake {

namespace {

using platform::T;

// The statement keywords, each a whole word in any ASCII case, in groups
// masked (and logged) group by group, each group in text order.
struct Keyword {
  std::u32string_view Word;
  size_t Group;
  // sp_rename is a procedure's name: in double quotes it is that name
  // («EXEC "sp_rename" ...»), only a single-quoted literal holds it as text.
  bool SingleQuotedOnly = false;
};
// ALTER and RECREATE define objects as CREATE does («create or alter
// procedure» in an example a COMMENT ON shows); DROP and sp_rename in a
// literal («'Reload: drop table TB first'») remove or rename nothing.
constexpr std::array<Keyword, 18> kKeywords = {{
    {U"create", 0}, {U"alter", 0}, {U"recreate", 0}, {U"select", 1}, {U"update", 2}, {U"insert", 3},
    {U"if", 3},     {U"delete", 4}, {U"deny", 4},    {U"grant", 5},  {U"exec", 6},   {U"execute", 6},
    {U"end", 6},    {U"begin", 7},  {U"loop", 8},    {U"raiserror", 9}, {U"drop", 10}, {U"sp_rename", 10, true},
}};
constexpr size_t kLongestKeyword = 9;

constexpr std::array<std::pair<char32_t, char32_t>, 22> kLetterMasks = {{
    {U'C', kCode181}, {U'c', kCode183}, {U'S', kCode182}, {U's', kCode184}, {U'U', kCode185}, {U'u', kCode187},
    {U'D', kCode186}, {U'd', kCode188}, {U'I', kCode189}, {U'i', kCode190}, {U'G', kCode191}, {U'g', kCode192},
    {U'R', kCode193}, {U'r', kCode194}, {U'E', kCode195}, {U'e', kCode196}, {U'B', kCode197}, {U'b', kCode198},
    {U'L', kCode199}, {U'l', kCode200}, {U'A', kCode201}, {U'a', kCode202},
}};

constexpr size_t kMatchesPerHostTurn = 50;
constexpr size_t kWordsPerHostTurn = 4096;

// A word as a word boundary reads it: ASCII letters, digits and "_"; every
// other character (placeholders too) stands between words.
bool IsWordCharacter(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'_';
}

const Keyword* KeywordOf(TextView word) {
  if (word.size() > kLongestKeyword) return nullptr;
  // Most words in literals are of no keyword's length: they are passed
  // over without a comparison.
  for (const Keyword& keyword : kKeywords) {
    if (keyword.Word.size() == word.size() && platform::EqualsNoCase(word, keyword.Word)) return &keyword;
  }
  return nullptr;
}

// A keyword word inside a literal: its group, place and length.
struct Found {
  size_t Group;
  size_t Start;
  size_t Length;
  bool operator<(const Found& other) const {
    return Group != other.Group ? Group < other.Group : Start < other.Start;
  }
};

// Every keyword word that starts inside a literal (after an odd number of
// "'" or of double quotes), found in one walk over the batch.
std::vector<Found> KeywordsInLiterals(TextView batch) {
  std::vector<Found> found;
  size_t singles = 0;
  size_t doubles = 0;
  size_t words = 0;
  for (size_t at = 0; at < batch.size();) {
    const char32_t c = batch[at];
    if (!IsWordCharacter(c)) {
      singles += c == U'\'';
      doubles += c == U'"';
      ++at;
      continue;
    }
    size_t end = at + 1;
    while (end < batch.size() && IsWordCharacter(batch[end])) ++end;
    if (singles % 2 == 1 || doubles % 2 == 1) {
      const Keyword* keyword = KeywordOf(batch.substr(at, end - at));
      if (keyword && (singles % 2 == 1 || !keyword->SingleQuotedOnly)) found.push_back({keyword->Group, at, end - at});
    }
    if (++words % kWordsPerHostTurn == 0) LetHostRunOrStop();
    at = end;
  }
  std::sort(found.begin(), found.end());
  return found;
}

// CREATE, SELECT and UPDATE are named in lower case, the others as written.
Text LogLine(size_t group, TextView keyword, size_t offset, TextView fileName) {
  const Text word = group < 3 ? platform::LowerAscii(keyword) : Text(keyword);
  return T("Located potential dynamic ") + word + T(" at batch offset of [") +
         platform::ToText(static_cast<long long>(offset)) + T("] in file [") + Text(fileName) + T("].");
}

}  // namespace

char32_t LetterPlaceholder(char32_t letter) {
  for (const auto& [plain, mask] : kLetterMasks) {
    if (plain == letter) return mask;
  }
  return letter;
}

void HideStringCommands(Text& batch, TextView fileName) {
  Guarded(
      "HTMLGenerator", "HideStringCommands",
      [&] {
        // Masking a first letter changes no quote and makes no new keyword
        // (no keyword without its first letter is one), so the words found
        // once answer for every group.
        size_t seen = 0;
        for (const Found& word : KeywordsInLiterals(batch)) {
          if (++seen % kMatchesPerHostTurn == 0) LetHostRunOrStop();
          if (EngineLog().Enabled(2)) {
            WriteLog(LogLine(word.Group, TextView(batch).substr(word.Start, word.Length), word.Start, fileName), 2);
          }
          batch[word.Start] = LetterPlaceholder(batch[word.Start]);
        }
      },
      ErrorForm::Module);
}

}  // namespace fendrake

/*
 * Hides command keywords that stand inside string literals, so that later keyword searches of the
 * batch pass over them. Each pattern is run over the batch in turn, and a match that starts within
 * quotes has its first letter swapped for a placeholder. The swap is made in place and one for
 * one, so offsets into the batch stay valid.
 */
#include "engine/analysis/StringCommands.h"

#include <array>
#include <utility>

#include "engine/support/Placeholders.h"
#include "engine/support/QuoteParityIndex.h"
#include "engine/support/RegExpObject.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"

namespace fendrake {

namespace {

using platform::T;

// LogLine counts on create, select and update holding the first three places. A word added here
// needs its first letter in kLetterMasks, or it would be found but left readable.
constexpr std::array<std::u32string_view, 10> kKeywordPatterns = {
    U"\\bcreate\\b", U"\\bselect\\b", U"\\bupdate\\b", U"\\binsert\\b|\\bif\\b", U"\\bdelete\\b|\\bdeny\\b",
    U"\\bgrant\\b",  U"\\bexec(ute)?\\b|\\bend\\b",    U"\\bbegin\\b",          U"\\bloop\\b",
    U"\\braiserror\\b"};

constexpr std::array<std::pair<char32_t, char32_t>, 20> kLetterMasks = {{
    {U'C', kCode181}, {U'c', kCode183}, {U'S', kCode182}, {U's', kCode184}, {U'U', kCode185},
    {U'u', kCode187}, {U'D', kCode186}, {U'd', kCode188}, {U'I', kCode189}, {U'i', kCode190},
    {U'G', kCode191}, {U'g', kCode192}, {U'R', kCode193}, {U'r', kCode194}, {U'E', kCode195},
    {U'e', kCode196}, {U'B', kCode197}, {U'b', kCode198}, {U'L', kCode199}, {U'l', kCode200},
}};

constexpr size_t kMatchesPerHostTurn = 50;

// CREATE, SELECT and UPDATE are named in lower case, the others as written.
Text LogLine(size_t patternIndex, TextView keyword, size_t offset, TextView fileName) {
  const Text word = patternIndex < 3 ? platform::LowerAscii(keyword) : Text(keyword);
  return T("Located potential dynamic ") + word + T(" at batch offset of [") +
         platform::ToText(static_cast<long long>(offset)) + T("] in file [") + Text(fileName) + T("].");
}

}  // namespace

// Upper and lower case have masks of their own, so the masked text still tells them apart.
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
        size_t seen = 0;
        // Masking letters changes no quote, so the quotes found once answer
        // for every match of every pattern.
        const QuoteParityIndex quotes(batch);
        for (size_t p = 0; p < kKeywordPatterns.size(); ++p) {
          for (const auto& match : ExecutePattern(kKeywordPatterns[p], batch)) {
            // The count runs on across the patterns and includes matches outside strings, so the
            // host gets its turn at the 50th, the 100th and so on.
            if (++seen % kMatchesPerHostTurn == 0) LetHostRun();
            // In exec('select 1') the exec at offset 0 stays, while the select at offset 6 has a
            // quote open before it and loses its s.
            if (!quotes.InString(match.FirstIndex)) continue;
            batch[match.FirstIndex] = LetterPlaceholder(batch[match.FirstIndex]);
            if (EngineLog().Enabled(2)) WriteLog(LogLine(p, match.Value, match.FirstIndex, fileName), 2);
          }
        }
      },
      ErrorForm::Module);
}

}  // namespace fendrake

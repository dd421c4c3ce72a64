// INSERT ... SELECT: the SELECT fills the target and returns nothing to the
// caller, so its first letter is masked ("ielect") before the result-set
// analysis runs; the insert analysis restores it.
#include <span>
#include <utility>

#include "engine/analysis/statements/BodyAnalysis.h"
#include "engine/analysis/statements/InsertHead.h"
#include "engine/support/ParenthesisIndex.h"
#include "engine/support/Words.h"
#include "engine/support/modErrorHandler.h"

namespace fendrake {

namespace {

// Whether the rows of an INSERT come from the SELECT that begins at the
// offset (a VALUES list or an EXEC gives them otherwise).
bool IsSelectAt(TextView text, size_t at) {
  const Text phrase = GetStartPhrase(text.substr(at), {});
  return !phrase.empty() && platform::AsciiLower(phrase.front()) == U's';
}

// Each CR LF becomes one blank, in place: a body of megabytes is not
// copied for it. Returns the length kept.
size_t LineBreaksToBlanks(std::span<char32_t> text) {
  size_t kept = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') {
      text[kept++] = U' ';
      ++i;
    } else {
      text[kept++] = text[i];
    }
  }
  return kept;
}

}  // namespace

size_t AdjustInsertSelectIn(const ParseContext& ctx, std::span<char32_t> sql) {
  return Guarded(
      "HTMLGenerator", "AdjustInsertSelect",
      [&] {
        const size_t kept = LineBreaksToBlanks(sql);
        if (!*ctx.Flags.ChangesData && !*ctx.Flags.UsesTempTables) return kept;
        const TextView text(sql.data(), kept);
        // Masking a SELECT's first letter moves no parenthesis or bracket.
        const IndexedTextScope indexed(text);
        for (const size_t at : InsertRowSources(text)) {
          if (IsSelectAt(text, at)) sql[at] = U'i';
        }
        return kept;
      },
      ErrorForm::Object, *ctx.CurrentObjectName);
}

Text AdjustInsertSelect(const ParseContext& ctx, Text sql) {
  Text text = std::move(sql);
  text.resize(AdjustInsertSelectIn(ctx, text));
  return text;
}

}  // namespace fendrake

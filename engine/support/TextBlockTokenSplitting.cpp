/*
 * Pairs start and end tokens in one search for both and cuts the text into pieces, which then
 * become sections. CutAtTokens only works out positions and tokens. SplitAtTokens adds the
 * sections once the cutting is done, because only then is it known whether a stretch was closed.
 */
#include "engine/support/TextBlockTokenSplitting.h"

#include <vector>

#include "engine/support/TextBlocks.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"
#include "platform/RegExp.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

namespace {

constexpr size_t kMatchesPerHostTurn = 100;

// A half-open range of the text. With "<%" and "%>" as tokens, "a<%b%>c" gives 0 to 1 with no
// token, 1 to 6 as a stretch with "<%", and 6 to 7 with "%>".
struct Piece {
  size_t start;
  size_t end;
  Text token;
  bool stretch;
};

// Whether a match is the token: the token's pattern matches all of it.
class TokenTest {
 public:
  // The group keeps the anchors around the whole token; in a pattern such as "a|b" they would
  // otherwise bind to one alternative each.
  explicit TokenTest(TextView token) : whole_(U"^(?:" + Text(token) + U")$", false, true) {}
  bool operator()(TextView value) const { return whole_.Test(value); }

 private:
  platform::RegExp whole_;
};

struct Cut {
  std::vector<Piece> pieces;
  bool tokensFound = false;
  size_t stretches = 0;
};

Cut CutAtTokens(TextView text, const TokenSplitOptions& options) {
  const platform::RegExpMatches matches =
      platform::RegExp(Text(options.startToken) + U"|" + Text(options.endToken), true, true).Execute(text);
  const TokenTest isStart(options.startToken);
  const TokenTest isEnd(options.endToken);
  Cut cut;
  cut.tokensFound = !matches.empty();
  size_t position = 0;
  bool inside = false;
  Text token;  // the start token of the open stretch, or the end token before the text
  size_t seen = 0;
  for (const platform::RegExpMatch& match : matches) {
    if (++seen % kMatchesPerHostTurn == 0) LetHostRunOrStop();
    // Inside a stretch an end token closes it, outside one a start token
    // opens one: tokens that look alike still pair up.
    if (!inside && isStart(match.Value)) {
      if (match.FirstIndex > position) cut.pieces.push_back({position, match.FirstIndex, token, false});
      position = match.FirstIndex;
      token = match.Value;
      inside = true;
    } else if (inside && isEnd(match.Value)) {
      const size_t end = match.FirstIndex + match.Length;
      // An end match that adds no text, such as an empty one at the start of the stretch, is
      // logged and the stretch stays open.
      if (end <= position) {
        WriteLog(U"SplitByTokens, middle processing end (" + platform::ToText(static_cast<long long>(end)) +
                     U")not greater than start (" + platform::ToText(static_cast<long long>(position)) + U").",
                 0);
        continue;
      }
      cut.pieces.push_back({position, end, token, true});
      ++cut.stretches;
      position = end;
      token = match.Value;
      inside = false;
    }
  }
  // position still stands at a start token that was not closed, so that token is part of the last
  // piece.
  if (position < text.size()) cut.pieces.push_back({position, text.size(), token, false});
  return cut;
}

}  // namespace

void SplitAtTokens(TextBlocks& blocks, TextView text, const TokenSplitOptions& options) {
  const Cut cut = CutAtTokens(text, options);
  // An unclosed start token may have produced pieces, but they are dropped: "a<%b" is one section
  // with no token.
  if (cut.stretches == 0) {
    if (cut.tokensFound) WriteLog(U"SplitByTokens: We have no more sections to work with. No sections contain ASP.", 0);
    blocks.Add(text);
    return;
  }
  for (const Piece& piece : cut.pieces) {
    const TextBlockPtr block = blocks.Add(text.substr(piece.start, piece.end - piece.start), piece.token);
    if (piece.stretch && options.stretchesAreServerScript) {
      block->BlockType = kServerScriptBlock;
      block->ScriptLanguage = options.serverLanguage;
    }
  }
}

}  // namespace fendrake

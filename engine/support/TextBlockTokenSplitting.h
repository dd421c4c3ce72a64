#pragma once
// Cuts a text into the sections of a TextBlocks at a start and an end token
// (patterns, searched without regard to case): the text before a start
// token, the stretch from it through the end token that closes it, and so
// on; the text after the last stretch, or from a start token never closed,
// is one more section. Start tokens inside a stretch and end tokens outside
// one are text. A text in which no stretch closes is one section.
#include <cstdint>

#include "platform/Text.h"

namespace fendrake {

class TextBlocks;

struct TokenSplitOptions {
  platform::TextView startToken;
  platform::TextView endToken;
  // The stretches between the tokens are server script in this language;
  // otherwise every section is plain.
  bool stretchesAreServerScript = false;
  int32_t serverLanguage = 0;
};

void SplitAtTokens(TextBlocks& blocks, platform::TextView text, const TokenSplitOptions& options);

}  // namespace fendrake

#include "engine/support/Masking.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/support/Placeholders.h"

namespace fendrake {
namespace {

const Text kDoubleDash = U"--";
const Text kMaskedDashes = {kCode8, kCode8};
const Text kOpenComment = U"/*";
const Text kMaskedOpenComment = {U'/', kCode7};
const Text kCloseComment = U"*/";
const Text kMaskedCloseComment = {kCode7, U'/'};

// Placeholder and letter, in the order the letters are restored.
constexpr std::array<std::pair<char32_t, char32_t>, 20> kLetterMasks = {{
    {kCode184, U's'}, {kCode182, U'S'}, {kCode183, U'c'}, {kCode181, U'C'},
    {kCode190, U'i'}, {kCode189, U'I'}, {kCode192, U'g'}, {kCode191, U'G'},
    {kCode187, U'u'}, {kCode185, U'U'}, {kCode188, U'd'}, {kCode186, U'D'},
    {kCode194, U'r'}, {kCode193, U'R'}, {kCode196, U'e'}, {kCode195, U'E'},
    {kCode198, U'b'}, {kCode197, U'B'}, {kCode200, U'l'}, {kCode199, U'L'},
}};

// Script escapes and their masks, in the order they are applied.
const std::array<std::pair<Text, Text>, 3> kScriptEscapes = {{
    {U"\\\\", Text{U'\\', kCode182}},
    {U"\\'", Text{U'\\', kCode183}},
    {U"\\\"", Text{U'\\', kCode181}},
}};

// Every mask keeps the length, so one copy of the text is changed in place
// step by step: a large text costs one allocation, not one per step.
void ReplaceChar(Text& text, char32_t what, char32_t with) { std::replace(text.begin(), text.end(), what, with); }

// Left to right and without overlaps, as a global literal replacement.
void ReplacePair(Text& text, TextView what, TextView with) {
  for (size_t at = text.find(what); at != Text::npos; at = text.find(what, at + 2)) {
    text[at] = with[0];
    text[at + 1] = with[1];
  }
}

void MaskDashesIn(Text& text) { ReplacePair(text, kDoubleDash, kMaskedDashes); }
void MaskSingleQuotesIn(Text& text) { ReplaceChar(text, U'\'', kCode5); }
void MaskDoubleQuotesIn(Text& text) { ReplaceChar(text, U'"', kCode6); }

void MaskBlockCommentsIn(Text& text) {
  ReplacePair(text, kOpenComment, kMaskedOpenComment);
  ReplacePair(text, kCloseComment, kMaskedCloseComment);
}

// A copy of the text with the steps applied in order.
template <class... Steps>
Text Masked(TextView text, Steps... steps) {
  Text out(text);
  (steps(out), ...);
  return out;
}

}  // namespace

Text MaskSingleQuotes(TextView text) { return Masked(text, MaskSingleQuotesIn); }
Text MaskDoubleQuotes(TextView text) { return Masked(text, MaskDoubleQuotesIn); }
Text MaskBrackets(TextView text) {
  return Masked(text, [](Text& out) { ReplaceChar(out, U'[', kCode19); });
}
Text MaskDashes(TextView text) { return Masked(text, MaskDashesIn); }
Text MaskBlockComments(TextView text) { return Masked(text, MaskBlockCommentsIn); }
Text MaskQuotes(TextView text) { return Masked(text, MaskDoubleQuotesIn, MaskSingleQuotesIn); }
Text MaskDashesAndQuotes(TextView text) {
  return Masked(text, MaskDashesIn, MaskDoubleQuotesIn, MaskSingleQuotesIn);
}
Text MaskBlockCommentsAndSingleQuotes(TextView text) {
  return Masked(text, MaskBlockCommentsIn, MaskSingleQuotesIn);
}
Text MaskBlockCommentsAndDoubleQuotes(TextView text) {
  return Masked(text, MaskBlockCommentsIn, MaskDoubleQuotesIn);
}
Text MaskBlockCommentsAndQuotes(TextView text) {
  return Masked(text, MaskBlockCommentsIn, MaskDoubleQuotesIn, MaskSingleQuotesIn);
}
Text MaskCommentsAndDoubleQuotes(TextView text) {
  return Masked(text, MaskDashesIn, MaskBlockCommentsIn, MaskDoubleQuotesIn);
}
Text MaskCommentsAndSingleQuotes(TextView text) {
  return Masked(text, MaskDashesIn, MaskBlockCommentsIn, MaskSingleQuotesIn);
}

Text UnmaskQuotes(TextView text) {
  return Masked(text, [](Text& out) {
    ReplaceChar(out, kCode5, U'\'');
    ReplaceChar(out, kCode6, U'"');
  });
}

// One pass: no restored character is itself a placeholder, so the order of
// the replacements cannot change the outcome.
Text UnmaskText(TextView text) {
  Text out(text);
  for (size_t i = 0; i < out.size(); ++i) {
    char32_t& c = out[i];
    if (c == kCode5) {
      c = U'\'';
    } else if (c == kCode6) {
      c = U'"';
    } else if (c == kCode7) {
      c = U'*';
    } else if (c == kCode8 && i + 1 < out.size() && out[i + 1] == kCode8) {
      c = U'-';
      out[++i] = U'-';
    } else if (c == kCode19) {
      c = U'[';
    }
  }
  return out;
}

void UnmaskLetters(Text& text) {
  for (char32_t& c : text) {
    if (c < kCode181 || c > kCode200) continue;
    for (const auto& [mask, letter] : kLetterMasks) {
      if (c == mask) {
        c = letter;
        break;
      }
    }
  }
}

Text MaskScriptEscapes(TextView text) {
  return Masked(text, [](Text& out) {
    for (const auto& [escape, mask] : kScriptEscapes) ReplacePair(out, escape, mask);
  });
}

Text UnmaskScriptEscapes(TextView text) {
  return Masked(text, [](Text& out) {
    for (const auto& [escape, mask] : kScriptEscapes) ReplacePair(out, mask, escape);
  });
}

bool IsExactMatch(TextView a, TextView b) { return a == b; }

}  // namespace fendrake

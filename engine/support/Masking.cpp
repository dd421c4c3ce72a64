#include "engine/support/Masking.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <utility>

#include "engine/support/Placeholders.h"
#include "engine/support/modHost.h"

namespace fendrake {
namespace {

using platform::ReplaceAll;

const Text kDoubleDash = U"--";
const Text kMaskedDashes = {kCode8, kCode8};
const Text kOpenComment = U"/*";
const Text kMaskedOpenComment = {U'/', kCode7};
const Text kCloseComment = U"*/";
const Text kMaskedCloseComment = {kCode7, U'/'};

// Placeholder and letter, in the order the letters are restored.
constexpr std::array<std::pair<char32_t, char32_t>, 22> kLetterMasks = {{
    {kCode184, U's'}, {kCode182, U'S'}, {kCode183, U'c'}, {kCode181, U'C'},
    {kCode190, U'i'}, {kCode189, U'I'}, {kCode192, U'g'}, {kCode191, U'G'},
    {kCode187, U'u'}, {kCode185, U'U'}, {kCode188, U'd'}, {kCode186, U'D'},
    {kCode194, U'r'}, {kCode193, U'R'}, {kCode196, U'e'}, {kCode195, U'E'},
    {kCode198, U'b'}, {kCode197, U'B'}, {kCode200, U'l'}, {kCode199, U'L'},
    {kCode202, U'a'}, {kCode201, U'A'},
}};

// Script escapes and their masks, in the order they are applied.
const std::array<std::pair<Text, Text>, 3> kScriptEscapes = {{
    {U"\\\\", Text{U'\\', kCode182}},
    {U"\\'", Text{U'\\', kCode183}},
    {U"\\\"", Text{U'\\', kCode181}},
}};

Text ReplaceChar(TextView text, char32_t what, char32_t with) {
  Text out(text);
  for (char32_t& c : out) {
    if (c == what) c = with;
  }
  return out;
}

}  // namespace

Text MaskSingleQuotes(TextView text) { return ReplaceChar(text, U'\'', kCode5); }
Text MaskDoubleQuotes(TextView text) { return ReplaceChar(text, U'"', kCode6); }
Text MaskBrackets(TextView text) { return ReplaceChar(text, U'[', kCode19); }
Text MaskDashes(TextView text) { return ReplaceAll(text, kDoubleDash, kMaskedDashes); }

Text MaskBlockComments(TextView text) {
  return ReplaceAll(ReplaceAll(text, kOpenComment, kMaskedOpenComment), kCloseComment, kMaskedCloseComment);
}

Text MaskQuotes(TextView text) { return MaskSingleQuotes(MaskDoubleQuotes(text)); }
Text MaskDashesAndQuotes(TextView text) { return MaskQuotes(MaskDashes(text)); }
Text MaskBlockCommentsAndSingleQuotes(TextView text) { return MaskSingleQuotes(MaskBlockComments(text)); }
Text MaskBlockCommentsAndDoubleQuotes(TextView text) { return MaskDoubleQuotes(MaskBlockComments(text)); }
Text MaskBlockCommentsAndQuotes(TextView text) { return MaskQuotes(MaskBlockComments(text)); }

Text MaskCommentsAndDoubleQuotes(TextView text) {
  return MaskDoubleQuotes(MaskBlockComments(MaskDashes(text)));
}

Text MaskCommentsAndSingleQuotes(TextView text) {
  return MaskSingleQuotes(MaskBlockComments(MaskDashes(text)));
}

Text UnmaskQuotes(TextView text) { return ReplaceChar(ReplaceChar(text, kCode5, U'\''), kCode6, U'"'); }

size_t AppendUnmasked(Text& out, TextView text, size_t at) {
  switch (text[at]) {
    case kCode5:
      out += U'\'';
      return 1;
    case kCode6:
      out += U'"';
      return 1;
    case kCode7:
      out += U'*';
      return 1;
    case kCode8:
      if (at + 1 >= text.size() || text[at + 1] != kCode8) return 0;
      out += kDoubleDash;
      return 2;
    case kCode19:
      out += U'[';
      return 1;
    default:
      return 0;
  }
}

// One pass, copying the stretches between placeholders whole: no restored
// character is itself a placeholder, so the order of the replacements
// cannot change the outcome.
Text UnmaskText(TextView text) {
  Text out;
  out.reserve(text.size());
  size_t copied = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!MayBeMask(text[i])) continue;
    out.append(text.substr(copied, i - copied));
    const size_t taken = AppendUnmasked(out, text, i);
    if (taken == 0) {
      copied = i;
      continue;
    }
    i += taken - 1;
    copied = i + 1;
  }
  out.append(text.substr(copied));
  return out;
}

namespace {

// Pages are mostly text below the placeholders: a block of characters that
// cannot hold one (their bits together stay below the placeholders) is
// passed over whole, in a loop the compiler runs on vectors.
constexpr size_t kUnmaskBlock = 64;

size_t NextBlockWithPlaceholder(TextView text, size_t from) {
  // Whole blocks in a loop of a constant count, which the compiler runs on
  // vectors at the build's level; the last, shorter one apart.
  for (; from + kUnmaskBlock <= text.size(); from += kUnmaskBlock) {
    char32_t any = 0;
    for (size_t i = 0; i < kUnmaskBlock; ++i) any |= text[from + i];
    if (any >= platform::kPlaceholderBase) return from;
  }
  char32_t any = 0;
  for (size_t i = from; i < text.size(); ++i) any |= text[i];
  return any >= platform::kPlaceholderBase ? from : text.size();
}

// visit(from, end) for each block that may hold a placeholder, in order.
template <class Visit>
void ForEachBlockWithPlaceholder(const Text& text, Visit&& visit) {
  for (size_t from = NextBlockWithPlaceholder(text, 0); from < text.size();
       from = NextBlockWithPlaceholder(text, from + kUnmaskBlock)) {
    visit(from, std::min(text.size(), from + kUnmaskBlock));
  }
}

void UnmaskTextIn(Text& text, size_t from, size_t end) {
  // A dash pair may end past the block; its second half is then "-" when
  // the next block comes to it.
  for (size_t i = from; i < end; ++i) {
    switch (text[i]) {
      case kCode5:
        text[i] = U'\'';
        break;
      case kCode6:
        text[i] = U'"';
        break;
      case kCode7:
        text[i] = U'*';
        break;
      case kCode8:
        if (i + 1 < text.size() && text[i + 1] == kCode8) {
          text[i] = text[i + 1] = U'-';
          ++i;
        }
        break;
      case kCode19:
        text[i] = U'[';
        break;
      default:
        break;
    }
  }
}

}  // namespace

void UnmaskTextInPlace(Text& text) {
  ForEachBlockWithPlaceholder(text, [&text](size_t from, size_t end) { UnmaskTextIn(text, from, end); });
}

namespace {
char32_t UnmaskedLetter(char32_t c) {
  if (c < kCode181 || c > kCode202) return c;
  for (const auto& [mask, letter] : kLetterMasks) {
    if (c == mask) return letter;
  }
  return c;
}
}  // namespace

// Called once per name or description while pages are written.
void UnmaskLetters(Text& text) {
  LetHostRun();
  ForEachBlockWithPlaceholder(text, [&text](size_t from, size_t end) {
    for (size_t i = from; i < end; ++i) text[i] = UnmaskedLetter(text[i]);
  });
}

void DropRunTimeMarks(Text& text) {
  // A page's stretch mostly holds no mark: the blocks before the first that
  // may hold a placeholder are passed over as the unmasking passes them.
  const size_t from = NextBlockWithPlaceholder(text, 0);
  if (from >= text.size()) return;
  text.erase(std::remove(text.begin() + static_cast<ptrdiff_t>(from), text.end(), kCode23), text.end());
}

size_t UnmaskLettersUtf8(std::string& bytes) {
  // The letter placeholders and the run-time mark lie in the private use
  // area (three UTF-8 bytes led by 0xEE) and every letter is one byte, so
  // the text only shrinks and is restored in place. The stretches between
  // lead bytes are found by memchr and moved whole, and not at all before
  // the first byte is dropped: a long source holds few placeholders.
  constexpr unsigned char kPlaceholderLead = 0xEE;
  char* const data = bytes.data();
  const size_t size = bytes.size();
  size_t out = 0;
  size_t at = 0;
  while (at < size) {
    const void* lead = std::memchr(data + at, kPlaceholderLead, size - at);
    const size_t next = lead ? static_cast<size_t>(static_cast<const char*>(lead) - data) : size;
    if (out != at) std::memmove(data + out, data + at, next - at);
    out += next - at;
    at = next;
    if (at == size || size - at < 3) break;
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    const auto third = static_cast<unsigned char>(bytes[at + 2]);
    const char32_t code = ((kPlaceholderLead & 0x0Fu) << 12) | ((second & 0x3Fu) << 6) | (third & 0x3Fu);
    const char32_t letter = UnmaskedLetter(code);
    const bool wellFormed = (second & 0xC0u) == 0x80u && (third & 0xC0u) == 0x80u;
    if (wellFormed && code == kCode23) {
      at += 3;
    } else if (letter != code && wellFormed) {
      bytes[out++] = static_cast<char>(letter);
      at += 3;
    } else {
      bytes[out++] = bytes[at++];
    }
  }
  const size_t held = size - at;
  bytes.erase(out, at - out);
  return held;
}

Text MaskScriptEscapes(TextView text) {
  Text out(text);
  for (const auto& [escape, mask] : kScriptEscapes) out = ReplaceAll(out, escape, mask);
  return out;
}

Text UnmaskScriptEscapes(TextView text) {
  Text out(text);
  for (const auto& [escape, mask] : kScriptEscapes) out = ReplaceAll(out, mask, escape);
  return out;
}

bool IsExactMatch(TextView a, TextView b) { return a == b; }

bool MayHoldPlaceholder(TextView text) { return NextBlockWithPlaceholder(text, 0) < text.size(); }

bool MayHoldPlaceholderUtf8(std::string_view bytes) {
  // U+E000 and every character above it begin with a byte of at least 0xEE.
  return std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xEE; });
}

}  // namespace fendrake

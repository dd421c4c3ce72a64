#include "engine/support/SectionSQLCode.h"

#include <array>
#include <cstring>

#include "engine/support/HTMLText.h"
#include "engine/support/Placeholders.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

namespace {

constexpr TextView kTableStart = U"<table border=\"0\" summary=''><tr><td class='clsSource'> ";
constexpr TextView kTableEnd = U"</td></tr></table>";
constexpr TextView kBlankPair = U"&nbsp; ";
constexpr TextView kBlankTriple = U"&nbsp;&nbsp; ";
constexpr TextView kLineBreak = U" <br/>";
constexpr TextView kBlank = U" ";
constexpr TextView kBreakTag = U"<br/>";
// A line break and the blank after one, when leading blanks are kept.
constexpr TextView kKeptLineBreak = U"&nbsp;<br/>";
constexpr TextView kKeptBlank = U"&nbsp;";

bool IsBlank(char32_t c) { return c == U' ' || c == kCode212; }

// The tag character a placeholder of generated markup (the colour tags)
// stands for, or nothing for any other character.
TextView PlaceholderTag(char32_t c) {
  switch (c) {
    case kCode210: return U"<";
    case kCode211: return U">";
    default: return U"";
  }
}

// What one character becomes; blanks and CR are handled by the caller. The
// placeholders become tags here, after nothing else could escape them.
TextView Escaped(const char32_t& c) {
  if (c == U'\n') return kLineBreak;
  const TextView tag = PlaceholderTag(c);
  if (!tag.empty()) return tag;
  const TextView reference = HTMLReference(c, kEscapeMarkup);
  return reference.empty() ? TextView(&c, 1) : reference;
}

// A run of blanks keeps every one: pairs become "&nbsp; ", and an odd run
// of three or more ends in "&nbsp;&nbsp; ".
template <class Emit>
void EmitBlanks(size_t blanks, Emit&& emit) {
  const bool triple = blanks % 2 == 1 && blanks >= 3;
  const size_t pairs = triple ? (blanks - 3) / 2 : blanks / 2;
  for (size_t pair = 0; pair < pairs; ++pair) emit(kBlankPair);
  if (triple) emit(kBlankTriple);
  if (blanks == 1) emit(kBlank);
}

// Characters the walk looks at one by one; all others are written as they
// are, so a run of them is copied whole.
const std::array<bool, 128> kSpecialAscii = [] {
  std::array<bool, 128> special{};
  for (char32_t a = 0; a < special.size(); ++a) {
    special[a] = a == U'\r' || IsBlank(a) || Escaped(a) != TextView(&a, 1);
  }
  return special;
}();

bool IsSpecial(char32_t c) {
  if (c < kSpecialAscii.size()) return kSpecialAscii[c];
  return IsBlank(c) || !PlaceholderTag(c).empty() || !HTMLReference(c, kEscapeMarkup).empty();
}

// Whether the HTML written so far ends in a line-break tag, fed each piece
// as it is written. No proper tail of the tag begins it again, so a
// mismatch restarts the count at its first character.
class BreakTail {
 public:
  void Feed(TextView piece) {
    if (piece.size() >= kBreakTag.size()) {
      matched_ = 0;
      piece = piece.substr(piece.size() - kBreakTag.size());
    }
    for (char32_t c : piece) {
      if (matched_ < kBreakTag.size() && c == kBreakTag[matched_]) {
        ++matched_;
      } else {
        matched_ = c == kBreakTag[0] ? 1 : 0;
      }
    }
  }
  bool AtBreak() const { return matched_ == kBreakTag.size(); }

 private:
  size_t matched_ = 0;
};

// Walks the text once, handing each piece of the HTML to write: the length
// is counted with the same walk that writes, so the result is allocated
// once at its size.
template <class Write>
void Walk(TextView text, LeadingBlanks leading, Write&& write) {
  const bool keep = leading == LeadingBlanks::Kept;
  BreakTail tail;
  const auto emit = [&](TextView piece) {
    write(piece);
    if (keep) tail.Feed(piece);
  };
  size_t blanks = 0;
  const auto flushBlanks = [&] {
    if (keep && blanks == 1 && tail.AtBreak()) {
      emit(kKeptBlank);
    } else {
      EmitBlanks(blanks, emit);
    }
    blanks = 0;
  };
  for (size_t i = 0; i < text.size();) {
    if (!IsSpecial(text[i])) {
      const size_t from = i;
      while (i < text.size() && !IsSpecial(text[i])) ++i;
      if (blanks > 0) flushBlanks();
      emit(text.substr(from, i - from));
      continue;
    }
    const char32_t& c = text[i++];
    if (c == U'\r') continue;
    if (IsBlank(c)) {
      ++blanks;
      continue;
    }
    if (blanks > 0) flushBlanks();
    emit(c == U'\n' && keep && tail.AtBreak() ? kKeptLineBreak : Escaped(c));
  }
  if (blanks > 0) flushBlanks();
}

// Writes the HTML into room made at its size. Its pieces are short, and a
// library call to copy each costs more than the copy itself.
class HtmlCursor {
 public:
  explicit HtmlCursor(char32_t* at) : at_(at) {}
  void operator()(TextView piece) {
    const char32_t* from = piece.data();
    size_t n = piece.size();
    if (n > 16) {
      std::memcpy(at_, from, n * sizeof(char32_t));
      at_ += n;
      return;
    }
    for (; n >= 4; n -= 4, from += 4, at_ += 4) std::memcpy(at_, from, 4 * sizeof(char32_t));
    switch (n) {
      case 3:
        at_[2] = from[2];
        [[fallthrough]];
      case 2:
        at_[1] = from[1];
        [[fallthrough]];
      case 1:
        at_[0] = from[0];
        at_ += n;
        break;
      default:
        break;
    }
  }

 private:
  char32_t* at_;
};

}  // namespace

// "&", "<" and ">" escaped ("&" as well, so that an entity written in the
// source shows as written), the placeholders of generated tags turned into
// the tag characters, CR dropped, runs of blanks kept with "&nbsp;", and
// each line feed written as " <br/>".
void SectionSQLCode(Text& text, bool wrapper, LeadingBlanks leading) {
  size_t length = wrapper ? kTableStart.size() + kTableEnd.size() : 0;
  Walk(text, leading, [&](TextView piece) { length += piece.size(); });
  Text out(length, U'\0');
  HtmlCursor write(out.data());
  if (wrapper) write(kTableStart);
  Walk(text, leading, write);
  if (wrapper) write(kTableEnd);
  text = std::move(out);
}

}  // namespace fendrake

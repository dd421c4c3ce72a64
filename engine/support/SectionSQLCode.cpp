#include "engine/support/SectionSQLCode.h"

#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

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

// The walk keeps, between pieces, the run of blanks not yet written and how
// the HTML written so far ends, so text given in pieces comes out as the
// same text given whole.
template <class Write>
class SQLCodeWalk {
 public:
  SQLCodeWalk(LeadingBlanks leading, Write write) : keep_(leading == LeadingBlanks::Kept), write_(std::forward<Write>(write)) {}

  void Add(TextView text) {
    for (size_t i = 0; i < text.size();) {
      if (!IsSpecial(text[i])) {
        const size_t from = i;
        while (i < text.size() && !IsSpecial(text[i])) ++i;
        FlushBlanks();
        Emit(text.substr(from, i - from));
        continue;
      }
      const char32_t& c = text[i++];
      if (c == U'\r') continue;
      if (IsBlank(c)) {
        ++blanks_;
        continue;
      }
      FlushBlanks();
      Emit(c == U'\n' && keep_ && tail_.AtBreak() ? kKeptLineBreak : Escaped(c));
    }
  }
  // Writes the blanks held back for what follows them (at the end: none).
  void Settle() { FlushBlanks(); }
  Write& Writer() { return write_; }

 private:
  void Emit(TextView piece) {
    write_(piece);
    if (keep_) tail_.Feed(piece);
  }
  void FlushBlanks() {
    if (blanks_ == 0) return;
    if (keep_ && blanks_ == 1 && tail_.AtBreak()) {
      Emit(kKeptBlank);
    } else {
      EmitBlanks(blanks_, [this](TextView piece) { Emit(piece); });
    }
    blanks_ = 0;
  }

  bool keep_;
  Write write_;
  BreakTail tail_;
  size_t blanks_ = 0;
};

// Walks the text once, handing each piece of the HTML to write.
template <class Write>
void Walk(TextView text, LeadingBlanks leading, Write&& write) {
  SQLCodeWalk<Write&> walk(leading, write);
  walk.Add(text);
  walk.Settle();
}

// Bytes gathered in blocks, joined once at the end: growing one string
// would hold the old and the doubled room at once.
class Utf8Blocks {
 public:
  void operator()(TextView piece) {
    constexpr size_t kBlock = size_t{1} << 16;
    constexpr size_t kCharsAtOnce = kBlock / 4;
    for (size_t at = 0; at < piece.size(); at += kCharsAtOnce) {
      const TextView part = piece.substr(at, kCharsAtOnce);
      if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < 4 * part.size()) {
        blocks_.emplace_back().reserve(kBlock);
      }
      const size_t before = blocks_.back().size();
      platform::AppendUtf8(blocks_.back(), part);
      written_ += blocks_.back().size() - before;
    }
  }
  size_t Written() const { return written_; }
  std::string Joined() {
    size_t size = 0;
    for (const std::string& block : blocks_) size += block.size();
    std::string joined;
    joined.reserve(size);
    for (std::string& block : blocks_) {
      joined += block;
      std::string().swap(block);
    }
    blocks_.clear();
    written_ = 0;
    return joined;
  }

 private:
  std::vector<std::string> blocks_;
  size_t written_ = 0;
};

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

struct SQLCodeHtml::Walk : SQLCodeWalk<Utf8Blocks> {
  using SQLCodeWalk::SQLCodeWalk;
};

SQLCodeHtml::SQLCodeHtml(bool wrapper, LeadingBlanks leading)
    : wrapper_(wrapper), walk_(std::make_unique<Walk>(leading, Utf8Blocks())) {
  if (wrapper_) walk_->Writer()(kTableStart);
}

SQLCodeHtml::~SQLCodeHtml() = default;

void SQLCodeHtml::Add(TextView piece) { walk_->Add(piece); }

size_t SQLCodeHtml::Settle() {
  walk_->Settle();
  return walk_->Writer().Written();
}

std::string SQLCodeHtml::Finish() {
  walk_->Settle();
  if (wrapper_) walk_->Writer()(kTableEnd);
  return walk_->Writer().Joined();
}

}  // namespace fendrake

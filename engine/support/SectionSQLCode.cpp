#include "engine/support/SectionSQLCode.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/support/HTMLText.h"
#include "engine/support/Placeholders.h"
#include "platform/AsciiNarrowing.h"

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
// The pairs of an indentation go out as one piece.
template <class Emit>
void EmitBlanks(size_t blanks, Emit&& emit) {
  constexpr size_t kPairsAtOnce = 16;
  static const Text pairsAtOnce = [] {
    Text pairs;
    for (size_t pair = 0; pair < kPairsAtOnce; ++pair) pairs += kBlankPair;
    return pairs;
  }();
  const bool triple = blanks % 2 == 1 && blanks >= 3;
  for (size_t pairs = triple ? (blanks - 3) / 2 : blanks / 2; pairs > 0;) {
    const size_t now = std::min(pairs, kPairsAtOnce);
    emit(TextView(pairsAtOnce).substr(0, now * kBlankPair.size()));
    pairs -= now;
  }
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
    if (piece.empty()) return;
    // Most pieces are text that ends in none of the tag's characters, and
    // so leaves no part of the tag at the end.
    if (kBreakTag.find(piece.back()) == TextView::npos) {
      matched_ = 0;
      return;
    }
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
        while (i < text.size() && !IsSpecial(text[i])) {
          ++i;
          // A single blank inside a run is written as it is: only a
          // line-break tag just before it would change it, and a run
          // holds no tag's end.
          if (i + 1 < text.size() && text[i] == U' ' && !IsSpecial(text[i + 1])) ++i;
        }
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
// would hold the old and the doubled room at once. Each piece is written
// straight into the block's room: the walk hands over many short pieces,
// and appending each to a string costs more than writing its bytes.
class Utf8Blocks {
 public:
  Utf8Blocks() = default;
  Utf8Blocks(Utf8Blocks&&) noexcept = default;
  Utf8Blocks& operator=(Utf8Blocks&&) noexcept = default;
  ~Utf8Blocks() { KeepFirstBlock(); }

  void operator()(TextView piece) {
    if (piece.size() <= kShort && static_cast<size_t>(end_ - at_) >= 4 * kShort) {
      for (const char32_t& c : piece) {
        if (c < 0x80) {
          *at_++ = static_cast<char>(c);
        } else {
          at_ = platform::WriteUtf8(TextView(&c, 1), at_);
        }
      }
      return;
    }
    for (size_t at = 0; at < piece.size(); at += kCharsAtOnce) {
      const TextView part = piece.substr(at, kCharsAtOnce);
      if (static_cast<size_t>(end_ - at_) < 4 * part.size()) NewBlock();
      at_ = platform::WriteUtf8(part, at_);
    }
  }
  size_t Written() const { return done_ + Used(); }
  std::string Joined() {
    if (!blocks_.empty()) blocks_.back().Used = Used();
    std::string joined;
    joined.reserve(Written());
    for (Block& block : blocks_) {
      joined.append(block.Bytes.get(), block.Used);
      if (&block != &blocks_.front()) block.Bytes.reset();
    }
    KeepFirstBlock();
    blocks_.clear();
    at_ = end_ = nullptr;
    done_ = 0;
    return joined;
  }

 private:
  static constexpr size_t kBlock = size_t{1} << 16;
  static constexpr size_t kCharsAtOnce = kBlock / 4;
  static constexpr size_t kShort = 16;  // a piece written here a character at a time
  struct Block {
    std::unique_ptr<char[]> Bytes;
    size_t Used = 0;
  };

  size_t Used() const { return blocks_.empty() ? 0 : static_cast<size_t>(at_ - blocks_.back().Bytes.get()); }
  void NewBlock() {
    if (!blocks_.empty()) {
      blocks_.back().Used = Used();
      done_ += blocks_.back().Used;
    }
    std::unique_ptr<char[]> bytes = std::move(Spare());
    if (!bytes) bytes = std::make_unique_for_overwrite<char[]>(kBlock);
    Block& block = blocks_.emplace_back(Block{std::move(bytes), 0});
    at_ = block.Bytes.get();
    end_ = at_ + kBlock;
  }

  // One page's first block is the next page's: a block freed after every
  // page is soon split up by the small texts made between pages, and the
  // next page's block must then come from new memory, so a run of many
  // small pages grew by a block every few pages.
  static std::unique_ptr<char[]>& Spare() {
    thread_local std::unique_ptr<char[]> spare;
    return spare;
  }
  void KeepFirstBlock() {
    if (!blocks_.empty() && blocks_.front().Bytes && !Spare()) Spare() = std::move(blocks_.front().Bytes);
  }

  std::vector<Block> blocks_;
  char* at_ = nullptr;   // where the next byte goes in the last block
  char* end_ = nullptr;  // the end of the last block's room
  size_t done_ = 0;      // the bytes of the blocks before the last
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

#include "platform/RegExpHead.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/PatternSyntax.h"

namespace platform {
namespace {

constexpr size_t kNone = TextView::npos;

// The characters a literal is made of.
bool IsWordLiteral(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'_' ||
         c == U'@' || c == U'#';
}

// Other characters that stand for themselves (the scanners never use
// extended mode, so a blank is one too).
bool IsPunctuationLiteral(char32_t c) { return TextView(U"=,;:<>!%&'\"-/~ ").find(c) != kNone; }

// An escaped character that stands for itself.
bool IsEscapedPunctuation(char32_t c) { return c < 0x80 && TextView(U".()[]{}|*+?^$\\/'\"-,").find(c) != kNone; }

// A quantifier after an item that may repeat it zero times.
bool MayOmit(char32_t c) { return c == U'?' || c == U'*' || c == U'{'; }

// The characters that may stand before a literal, collected from the items
// that come before it.
struct LeadSet {
  bool Chars[128] = {};
  bool Space = false;  // \s: blank, tab, line feed, vertical tab, form feed, carriage return
  void Add(char32_t c, bool ignoreCase) {
    Chars[c] = true;
    if (ignoreCase) {
      Chars[AsciiLower(c)] = true;
      Chars[AsciiUpper(c)] = true;
    }
  }
};

// Walks the pattern as its parser does for what matters here: escapes,
// character classes and parentheses. Returns false for what this reading
// does not follow (quoting, POSIX classes).
class PatternWalk {
 public:
  PatternWalk(TextView pattern, bool ignoreCase) : p_(pattern), ignoreCase_(ignoreCase) {}

  size_t GroupEnd(size_t open, size_t end) const { return PatternGroupEnd(p_, open, end); }
  size_t ClassEnd(size_t open, size_t end) const { return PatternClassEnd(p_, open, end); }

  // The alternatives of [begin, end) at its own level, as [start, stop).
  bool Alternatives(size_t begin, size_t end, std::vector<std::pair<size_t, size_t>>& out) const {
    size_t start = begin;
    for (size_t i = begin; i < end; ++i) {
      const char32_t c = p_[i];
      if (c == U'\\') {
        ++i;
      } else if (c == U'[') {
        i = ClassEnd(i, end);
        if (i == kNone) return false;
      } else if (c == U'(') {
        i = GroupEnd(i, end);
        if (i == kNone) return false;
      } else if (c == U'|') {
        out.emplace_back(start, i);
        start = i + 1;
      }
    }
    out.emplace_back(start, end);
    return true;
  }

  // The head literals of every alternative of [begin, end); false when one
  // of them has none.
  bool Heads(size_t begin, size_t end, std::vector<Text>& out, LeadSet& lead) const {
    std::vector<std::pair<size_t, size_t>> alternatives;
    if (!Alternatives(begin, end, alternatives)) return false;
    for (const auto& [start, stop] : alternatives) {
      if (!Head(start, stop, out, lead)) return false;
    }
    return true;
  }

 private:
  // One alternative: items that may lead, then the literal it must reach.
  bool Head(size_t begin, size_t end, std::vector<Text>& out, LeadSet& lead) const {
    size_t i = begin;
    while (i < end) {
      const char32_t c = p_[i];
      if (c == U'\\' && i + 1 < end && p_[i + 1] == U'b') {  // zero width
        i += 2;
      } else if (c == U'(') {
        size_t inner = i + 1;
        if (inner < end && p_[inner] == U'?') {
          if (inner + 1 >= end || p_[inner + 1] != U':') return false;  // options, look-arounds, names
          inner += 2;
        }
        const size_t close = GroupEnd(i, end);
        if (close == kNone) return false;
        if (close + 1 < end && MayOmit(p_[close + 1])) {
          if (!Leading(inner, close, lead)) return false;
          i = AfterQuantifier(close + 1, end);
        } else {
          return Heads(inner, close, out, lead);
        }
      } else if (IsWordLiteral(c)) {
        if (i + 1 < end && MayOmit(p_[i + 1])) {
          lead.Add(c, ignoreCase_);
          i = AfterQuantifier(i + 1, end);
          continue;
        }
        Text literal;
        while (i < end && IsWordLiteral(p_[i])) {
          if (i + 1 < end && MayOmit(p_[i + 1])) break;
          literal += p_[i++];
          if (i < end && p_[i] == U'+') break;  // repeated: what follows is not next
        }
        out.push_back(std::move(literal));
        return true;
      } else {
        i = LeadItem(i, end, lead);
      }
      if (i == kNone) return false;
    }
    return false;
  }

  // The characters of an optional group, all of which may lead; false when
  // it holds anything else.
  bool Leading(size_t begin, size_t end, LeadSet& lead) const {
    for (size_t i = begin; i < end && i != kNone;) {
      const char32_t c = p_[i];
      if (c == U'\\' && i + 1 < end && p_[i + 1] == U'b') {
        i += 2;
      } else if (c == U'(') {
        if (i + 1 < end && p_[i + 1] == U'?' && (i + 2 >= end || p_[i + 2] != U':')) return false;
        i += i + 1 < end && p_[i + 1] == U'?' ? 3 : 1;
      } else if (c == U')' || c == U'|' || c == U'?' || c == U'*' || c == U'+') {
        ++i;
      } else if (IsWordLiteral(c)) {
        lead.Add(c, ignoreCase_);
        ++i;
      } else {
        i = LeadItem(i, end, lead);
        if (i == kNone) return false;
      }
    }
    return true;
  }

  // A single item that may lead (\s, escaped punctuation, punctuation) with
  // its quantifier; the index after it, or kNone.
  size_t LeadItem(size_t i, size_t end, LeadSet& lead) const {
    const char32_t c = p_[i];
    if (c == U'\\' && i + 1 < end && p_[i + 1] == U's') {
      lead.Space = true;
      return AfterQuantifier(i + 2, end);
    }
    if (c == U'\\' && i + 1 < end && IsEscapedPunctuation(p_[i + 1])) {
      lead.Add(p_[i + 1], false);
      return AfterQuantifier(i + 2, end);
    }
    if (IsPunctuationLiteral(c)) {
      lead.Add(c, false);
      return AfterQuantifier(i + 1, end);
    }
    return kNone;
  }

  // The index after a quantifier at i (with its lazy or possessive mark), i
  // itself when there is none, kNone for a counted one.
  size_t AfterQuantifier(size_t i, size_t end) const {
    if (i >= end) return i;
    if (p_[i] == U'{') return kNone;
    if (p_[i] == U'?' || p_[i] == U'*' || p_[i] == U'+') {
      ++i;
      if (i < end && (p_[i] == U'?' || p_[i] == U'+')) ++i;
    }
    return i;
  }

  TextView p_;
  bool ignoreCase_;
};

}  // namespace

RegExpHead::RegExpHead(TextView pattern, bool ignoreCase) : ignoreCase_(ignoreCase) {
  // Groups other than plain ones, look-arounds and named ones are not
  // followed: "(?i)" and "(?-i)" change case for all that follows, into
  // later alternatives too, and comments may hold parentheses.
  if (HasUnfollowedSyntax(pattern, U":=!<")) return;
  std::vector<Text> heads;
  LeadSet lead;
  if (!PatternWalk(pattern, ignoreCase).Heads(0, pattern.size(), heads, lead)) return;
  if (ignoreCase) {
    for (Text& head : heads) head = LowerAscii(head);
  }
  // A literal that begins with another adds nothing to where a match can begin.
  std::sort(heads.begin(), heads.end(), [](const Text& a, const Text& b) { return a.size() < b.size(); });
  for (const Text& head : heads) {
    const bool covered = std::any_of(literals_.begin(), literals_.end(),
                                     [&](const Text& kept) { return head.compare(0, kept.size(), kept) == 0; });
    if (!covered) literals_.push_back(head);
  }
  ChooseAnchors();
  std::copy(std::begin(lead.Chars), std::end(lead.Chars), std::begin(lead_));
  leadSpace_ = lead.Space;
}

bool RegExpHead::Leads(char32_t c) const {
  if (c < 128) return lead_[c] || (leadSpace_ && (c == U' ' || (c >= U'\t' && c <= U'\r')));
  // No table of the engine makes a character above 127 a blank; should one
  // ever, moving back over it is still safe.
  return leadSpace_ && (c == 0x85 || c == 0xA0);
}

namespace {

// AsciiLower, inline: the scan below runs over every character of a batch.
inline char32_t Lower(char32_t c) { return c >= U'A' && c <= U'Z' ? c + 32 : c; }

// How common a character is in SQL code, the most common last; the rarest
// pair of neighbours in a literal makes the fewest false alarms in the scan.
size_t Commonness(char32_t c) {
  static constexpr TextView kByUse = U"zqjxkvwybgfhm@pudclnioras_te";
  const size_t rank = kByUse.find(Lower(c));
  return rank == kNone ? 0 : rank + 1;
}

// The scan compares characters with bit 5 set, which makes an ASCII letter
// lower case and every other character at most a false alarm.
constexpr char32_t kFold = 0x20;

constexpr size_t kAnchorPairs = 4;

}  // namespace

void RegExpHead::ChooseAnchors() {
  for (const Text& literal : literals_) {
    size_t best = 0;
    for (size_t k = 1; k + 1 < literal.size(); ++k) {
      if (Commonness(literal[k]) + Commonness(literal[k + 1]) <
          Commonness(literal[best]) + Commonness(literal[best + 1])) {
        best = k;
      }
    }
    if (literal.size() < 2) pairs_ = false;
    anchorAt_.push_back(best);
    maxAnchorAt_ = std::max(maxAnchorAt_, best);
    const char32_t c = literal[best];
    anchor_[c] = true;
    if (ignoreCase_) anchor_[AsciiUpper(c)] = true;
    if (literal.size() < 2) continue;
    const std::pair<char32_t, char32_t> pair(literal[best] | kFold, literal[best + 1] | kFold);
    if (std::find(anchorPairs_.begin(), anchorPairs_.end(), pair) == anchorPairs_.end()) anchorPairs_.push_back(pair);
  }
  if (anchorPairs_.size() > kAnchorPairs) pairs_ = false;  // the table alone
}

bool RegExpHead::Starts(TextView subject, size_t at, const Text& literal) const {
  if (subject.size() - at < literal.size()) return false;
  for (size_t k = 0; k < literal.size(); ++k) {
    const char32_t c = ignoreCase_ ? Lower(subject[at + k]) : subject[at + k];
    if (c != literal[k]) return false;
  }
  return true;
}

size_t RegExpHead::LiteralAnchoredAt(TextView subject, size_t offset, size_t at) const {
  size_t first = kNone;
  // Most literals have another character at their anchor than the text
  // has here: they are passed over before their whole is compared.
  const char32_t here = ignoreCase_ ? Lower(subject[at]) : subject[at];
  for (size_t n = 0; n < literals_.size(); ++n) {
    const size_t k = anchorAt_[n];
    if (literals_[n][k] != here || at < offset + k || at - k >= first) continue;
    if (Starts(subject, at - k, literals_[n])) first = at - k;
  }
  return first;
}

#if defined(__SSE2__)
namespace {

// The first place in [at, stop) that holds one of the N anchor pairs,
// eight places at a time while eight remain; hit says whether one was
// found, else the place returned is where fewer than eight remain. The
// character after stop must be in the text.
template <size_t N>
size_t NextAnchorPair(const char32_t* text, size_t at, size_t stop, const std::pair<char32_t, char32_t>* pairs,
                      bool& hit) {
  __m128i one[N];
  __m128i two[N];
  for (size_t n = 0; n < N; ++n) {
    one[n] = _mm_set1_epi32(static_cast<int>(pairs[n].first));
    two[n] = _mm_set1_epi32(static_cast<int>(pairs[n].second));
  }
  const __m128i fold = _mm_set1_epi32(static_cast<int>(kFold));
  const auto load = [&](size_t from) {
    __m128i v;
    std::memcpy(&v, text + from, sizeof v);
    return _mm_or_si128(v, fold);
  };
  for (; at + 8 <= stop; at += 8) {
    const __m128i here[2] = {load(at), load(at + 4)};
    const __m128i next[2] = {load(at + 1), load(at + 5)};
    int mask = 0;
    for (int half = 0; half < 2; ++half) {
      __m128i hits = _mm_and_si128(_mm_cmpeq_epi32(here[half], one[0]), _mm_cmpeq_epi32(next[half], two[0]));
      for (size_t n = 1; n < N; ++n) {
        hits = _mm_or_si128(hits, _mm_and_si128(_mm_cmpeq_epi32(here[half], one[n]), _mm_cmpeq_epi32(next[half], two[n])));
      }
      mask |= _mm_movemask_ps(_mm_castsi128_ps(hits)) << (4 * half);
    }
    if (mask != 0) {
      hit = true;
      return at + static_cast<size_t>(__builtin_ctz(mask));
    }
  }
  hit = false;
  return at;
}

}  // namespace
#endif

size_t RegExpHead::NextAnchor(TextView subject, size_t at, size_t end, bool& hit) const {
  hit = false;
#if defined(__SSE2__)
  if (pairs_ && !subject.empty()) {
    const size_t stop = std::min(end, subject.size() - 1);
    const char32_t* text = subject.data();
    const auto* pairs = anchorPairs_.data();
    switch (anchorPairs_.size()) {
      case 1: return NextAnchorPair<1>(text, at, stop, pairs, hit);
      case 2: return NextAnchorPair<2>(text, at, stop, pairs, hit);
      case 3: return NextAnchorPair<3>(text, at, stop, pairs, hit);
      case 4: return NextAnchorPair<4>(text, at, stop, pairs, hit);
      default: break;
    }
  }
#endif
  return at;
}

// A literal's anchor lies at most maxAnchorAt_ past its start, so once one
// literal is found, the anchors up to that far past it can still show one
// that starts earlier.
size_t RegExpHead::FirstLiteral(TextView subject, size_t offset) const {
  size_t first = kNone;
  size_t end = subject.size();
  const auto take = [&](size_t at) {
    const size_t found = LiteralAnchoredAt(subject, offset, at);
    if (found >= first) return;
    first = found;
    end = std::min(end, first + maxAnchorAt_ + 1);
  };
  size_t at = offset;
  for (bool hit = true; hit && at < end;) {
    at = NextAnchor(subject, at, end, hit);
    if (hit) take(at++);
  }
  for (; at < end; ++at) {
    const char32_t c = subject[at];
    if (c < 128 && anchor_[c]) take(at);
  }
  return first;
}

// A match holds a literal after a stretch of leading characters, so it
// begins no earlier than that stretch before the first literal. A later
// literal's stretch that reached back past the first one would be the same
// stretch, so it begins no earlier either.
RegExpHead::Candidate RegExpHead::FindCandidate(TextView subject, size_t offset) const {
  const size_t at = FirstLiteral(subject, offset);
  if (at == kNone) return {kNone, kNone};
  size_t start = at;
  while (start > offset && Leads(subject[start - 1])) --start;
  return {start, at};
}

}  // namespace platform

#include "platform/RegExpHead.h"

#include <algorithm>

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

  // The index of the ")" that closes the "(" at open, or kNone.
  size_t GroupEnd(size_t open, size_t end) const {
    int depth = 0;
    for (size_t i = open; i < end; ++i) {
      const char32_t c = p_[i];
      if (c == U'\\') {
        ++i;
      } else if (c == U'[') {
        i = ClassEnd(i, end);
        if (i == kNone) return kNone;
      } else if (c == U'(') {
        ++depth;
      } else if (c == U')' && --depth == 0) {
        return i;
      }
    }
    return kNone;
  }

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

  // The index of the "]" that closes the class opening at open, or kNone.
  size_t ClassEnd(size_t open, size_t end) const {
    size_t i = open + 1;
    if (i < end && p_[i] == U'^') ++i;
    if (i < end && p_[i] == U']') ++i;  // a leading "]" is a member
    for (; i < end; ++i) {
      const char32_t c = p_[i];
      if (c == U'\\') {
        ++i;
      } else if (c == U'[' && i + 1 < end && (p_[i + 1] == U':' || p_[i + 1] == U'.' || p_[i + 1] == U'=')) {
        return kNone;
      } else if (c == U']') {
        return i;
      }
    }
    return kNone;
  }

  TextView p_;
  bool ignoreCase_;
};

// What this reading does not follow anywhere in a pattern: quoting, a
// match tied to the start offset (\G), and groups other than plain ones,
// look-arounds and named ones ("(?i)" and "(?-i)" change case for all that
// follows, into later alternatives too; comments may hold parentheses).
bool Unfollowed(TextView pattern) {
  for (const TextView escape : {TextView(U"\\Q"), TextView(U"\\E"), TextView(U"\\G")}) {
    if (pattern.find(escape) != kNone) return true;
  }
  for (size_t at = pattern.find(U"(?"); at != kNone; at = pattern.find(U"(?", at + 1)) {
    if (at + 2 >= pattern.size() || TextView(U":=!<").find(pattern[at + 2]) == kNone) return true;
  }
  return false;
}

}  // namespace

RegExpHead::RegExpHead(TextView pattern, bool ignoreCase) : ignoreCase_(ignoreCase) {
  if (Unfollowed(pattern)) return;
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
  for (const Text& literal : literals_) {
    const char32_t c = literal.front();
    first_[c] = true;
    if (ignoreCase) first_[AsciiUpper(c)] = true;
  }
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

}  // namespace

// The first character is the caller's (Find tests it against first_).
bool RegExpHead::Starts(TextView subject, size_t at, const Text& literal) const {
  if (subject.size() - at < literal.size()) return false;
  for (size_t k = 1; k < literal.size(); ++k) {
    const char32_t c = ignoreCase_ ? Lower(subject[at + k]) : subject[at + k];
    if (c != literal[k]) return false;
  }
  return ignoreCase_ ? Lower(subject[at]) == literal[0] : subject[at] == literal[0];
}

// A match holds a literal after a stretch of leading characters, so it
// begins no earlier than that stretch before the first literal. A later
// literal's stretch that reached back past the first one would be the same
// stretch, so it begins no earlier either.
size_t RegExpHead::Find(TextView subject, size_t offset) const {
  for (size_t at = offset; at < subject.size(); ++at) {
    const char32_t c = subject[at];
    if (c >= 128 || !first_[c]) continue;
    for (const Text& literal : literals_) {
      if (!Starts(subject, at, literal)) continue;
      size_t start = at;
      while (start > offset && Leads(subject[start - 1])) --start;
      return start;
    }
  }
  return kNone;
}

}  // namespace platform

#include "platform/RegExpRequired.h"

#include "platform/PatternSyntax.h"

namespace platform {
namespace {

constexpr size_t kNone = TextView::npos;
constexpr size_t kShortest = 3;  // a shorter literal is found nearly everywhere

bool IsWordLiteral(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'_' ||
         c == U'@' || c == U'#';
}

// Escapes that stand for one character of a known kind or for none (a
// position): they end a run and are followed by at most a quantifier.
bool IsSimpleEscape(char32_t c) {
  return TextView(U"bBsSwWdDhHvVAzZtnrfae").find(c) != kNone || (c < 0x80 && !IsWordLiteral(c) && c != U' ');
}

class RequiredReader {
 public:
  explicit RequiredReader(TextView pattern) : p_(pattern) {}

  Text Read() {
    size_t i = 0;
    while (i < p_.size()) {
      const char32_t c = p_[i];
      if (IsWordLiteral(c)) {
        i = Letter(i);
      } else {
        i = Other(i);
      }
      if (i == kNone) return Text();
    }
    EndRun();
    return longest_.size() >= kShortest ? longest_ : Text();
  }

 private:
  // A letter of a run, unless a quantifier makes it optional; "+" keeps it
  // and ends the run (the letter repeats).
  size_t Letter(size_t i) {
    const char32_t next = i + 1 < p_.size() ? p_[i + 1] : U'\0';
    if (next == U'?' || next == U'*' || next == U'{') {
      EndRun();
      return AfterQuantifier(i + 1);
    }
    run_ += p_[i];
    if (next == U'+') {
      EndRun();
      return AfterQuantifier(i + 1);
    }
    return i + 1;
  }

  // Any other item ends the run; kNone for what is not followed.
  size_t Other(size_t i) {
    EndRun();
    const char32_t c = p_[i];
    if (c == U'|' || c == U')') return kNone;
    if (c == U'\\') {
      if (i + 1 >= p_.size() || !IsSimpleEscape(p_[i + 1])) return kNone;
      return AfterQuantifier(i + 2);
    }
    if (c == U'[') {
      const size_t close = ClassEnd(i);
      return close == kNone ? kNone : AfterQuantifier(close + 1);
    }
    if (c == U'(') {
      if (i + 1 < p_.size() && p_[i + 1] == U'?' && (i + 2 >= p_.size() || p_[i + 2] != U':')) return kNone;
      const size_t close = GroupEnd(i);
      return close == kNone ? kNone : AfterQuantifier(close + 1);
    }
    if (c == U'?' || c == U'*' || c == U'+' || c == U'{') return kNone;  // a quantifier of nothing
    return AfterQuantifier(i + 1);
  }

  void EndRun() {
    if (run_.size() > longest_.size()) longest_ = run_;
    run_.clear();
  }

  // The index after a quantifier at i (with its lazy or possessive mark), i
  // itself when there is none, kNone for an unclosed count.
  size_t AfterQuantifier(size_t i) const {
    if (i >= p_.size()) return i;
    if (p_[i] == U'{') {
      const size_t close = p_.find(U'}', i);
      if (close == kNone) return kNone;
      i = close + 1;
    } else if (p_[i] == U'?' || p_[i] == U'*' || p_[i] == U'+') {
      ++i;
    } else {
      return i;
    }
    if (i < p_.size() && (p_[i] == U'?' || p_[i] == U'+')) ++i;
    return i;
  }

  size_t ClassEnd(size_t open) const { return PatternClassEnd(p_, open, p_.size()); }
  size_t GroupEnd(size_t open) const { return PatternGroupEnd(p_, open, p_.size()); }

  TextView p_;
  Text run_;
  Text longest_;
};

}  // namespace

Text RequiredLiteral(TextView pattern) {
  // Inline options and look-arounds anywhere (also inside groups, which the
  // reader skips) change what the letters at its level mean.
  if (HasUnfollowedSyntax(pattern, U":")) return Text();
  return RequiredReader(pattern).Read();
}

}  // namespace platform

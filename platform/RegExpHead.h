#pragma once
// Where a match of a pattern can begin, read from the pattern's text where
// that can be proved. Every match of «\bexec(ute)?\s+» begins with "exec";
// every match of «((\bfor\s+)|(\s*,\s*))?\bdelete\s+» holds "delete" after
// a stretch made only of the letters of "for", blanks and commas. A search
// then starts at the first place that holds one of the literals, moved back
// over such a stretch, and ends at once when no place holds one: the
// scanners' keyword patterns run over whole batches in which most keywords
// are rare or absent.
//
// Only what is certain is taken: every top-level alternative must reach a
// literal (letters, digits, "_", "@", "#") through items that can only
// consume known characters: \b, \s, single literal characters and escaped
// punctuation (with any quantifier but {n,m}), optional groups made of such
// items, and mandatory groups whose alternatives all reach a literal.
// Anything else (a class, ".", \w, inline options, verbs) gives no head,
// and the pattern is searched as it is.
#include <cstddef>
#include <vector>

#include "platform/Text.h"

namespace platform {

class RegExpHead {
 public:
  RegExpHead(TextView pattern, bool ignoreCase);

  // False when no head could be proved; Find must then not be used.
  bool Known() const { return !literals_.empty(); }
  // A place at or after offset before which no match can begin, or
  // TextView::npos when none can begin at all.
  size_t Find(TextView subject, size_t offset) const;

  const std::vector<Text>& Literals() const { return literals_; }
  // Whether a match may begin with c before reaching its literal.
  bool Leads(char32_t c) const;

 private:
  bool Starts(TextView subject, size_t at, const Text& literal) const;

  std::vector<Text> literals_;  // lower case when ignoring case
  bool ignoreCase_;
  bool first_[128] = {};  // the characters a literal can begin with
  bool lead_[128] = {};   // the characters that may come before a literal
  bool leadSpace_ = false;
};

}  // namespace platform

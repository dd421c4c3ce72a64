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
  size_t Find(TextView subject, size_t offset) const { return FindCandidate(subject, offset).Start; }

  // The first place at or after offset that holds a literal, and the start
  // of the leading stretch before it: a match that begins before the
  // literal begins within [Start, Literal]; one that begins after it holds
  // a later literal. Both TextView::npos when no place holds one.
  struct Candidate {
    size_t Start;
    size_t Literal;
  };
  Candidate FindCandidate(TextView subject, size_t offset) const;

  const std::vector<Text>& Literals() const { return literals_; }
  // Whether a match may begin with c before reaching its literal.
  bool Leads(char32_t c) const;

 private:
  bool Starts(TextView subject, size_t at, const Text& literal) const;
  void ChooseAnchors();
  // The first place at or after offset that holds a literal, or npos.
  size_t FirstLiteral(TextView subject, size_t offset) const;
  // The first place in [at, end) that may hold an anchor pair, several
  // places at a time (hit); else where the place-by-place scan goes on.
  size_t NextAnchor(TextView subject, size_t at, size_t end, bool& hit) const;
  // The first literal whose anchor is at, or npos.
  size_t LiteralAnchoredAt(TextView subject, size_t offset, size_t at) const;

  std::vector<Text> literals_;  // lower case when ignoring case
  bool ignoreCase_;
  // Each literal is looked for by a rarer pair of neighbours in it (its
  // anchor, at anchorAt_ in it); the scan compares several places at once
  // against the pairs, or, when there are too many or a literal is one
  // character long, each place against the table of first characters.
  std::vector<size_t> anchorAt_;
  std::vector<std::pair<char32_t, char32_t>> anchorPairs_;  // with bit 5 set
  bool pairs_ = true;
  bool anchor_[128] = {};
  size_t maxAnchorAt_ = 0;
  bool lead_[128] = {};   // the characters that may come before a literal
  bool leadSpace_ = false;
};

}  // namespace platform

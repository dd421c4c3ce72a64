#pragma once
// A compiled pattern as the regular-expression object uses it, and the
// per-thread cache that hands the same compiled code to every object built
// with the same (pattern, flags): the scanners build the same few hundred
// patterns millions of times.
#define PCRE2_CODE_UNIT_WIDTH 32
#include <pcre2.h>

#include <cstddef>
#include <memory>

#include "platform/RegExpHead.h"
#include "platform/Text.h"

namespace platform {

// Outcome of one search from a start offset.
enum class RegExpSearch { Found, NotFound, LimitHit };

class RegExpCode {
 public:
  RegExpCode(TextView pattern, bool ignoreCase);
  ~RegExpCode();
  RegExpCode(const RegExpCode&) = delete;
  RegExpCode& operator=(const RegExpCode&) = delete;

  // Searches subject from offset; on Found, Group() describes the match.
  RegExpSearch Search(TextView subject, size_t offset);
  size_t GroupCount() const { return groups_; }
  // Start and end of group n (0 = the whole match); false when the group
  // took no part in the match.
  bool Group(size_t n, size_t& start, size_t& end) const;

  // The compiled code for (pattern, ignoreCase), compiled on first use.
  // Throws EngineError when the pattern does not compile.
  static std::shared_ptr<RegExpCode> Get(TextView pattern, bool ignoreCase);

 private:
  // The cache behind Get, looked up by the pattern's text.
  static std::shared_ptr<RegExpCode> Cached(TextView pattern, bool ignoreCase);

  void KeepRequiredLiteral(TextView pattern, bool ignoreCase);
  RegExpSearch SearchByHead(TextView subject, size_t offset);
  RegExpSearch Match(const pcre2_code* code, TextView subject, size_t offset);

  RegExpHead head_;  // where a search may start, when the pattern tells
  bool useHead_ = false;
  // Without a head: the literal every match holds, when the pattern tells.
  std::unique_ptr<RegExpHead> required_;
  pcre2_code* code_ = nullptr;
  pcre2_code* anchored_ = nullptr;  // the same pattern, matched only where a search starts
  pcre2_match_data* data_ = nullptr;
  size_t groups_ = 0;
};

// Bound on the number of compiled patterns kept per thread.
inline constexpr size_t kRegExpCacheSize = 4096;
// Backtracking budget of one search; past it the search counts as no match.
inline constexpr uint32_t kRegExpMatchLimit = 10'000'000;

}  // namespace platform

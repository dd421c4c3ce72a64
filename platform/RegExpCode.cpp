#include "platform/RegExpCode.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/EngineError.h"
#include "platform/RegExpRequired.h"
#include "platform/SameText.h"

namespace platform {
namespace {

// Error number of a pattern the engine cannot read.
constexpr int32_t kErrRegExpSyntax = 5017;
// The JIT stack: large enough for the deepest patterns the scanners use;
// anything deeper counts as a limit hit, never a crash.
constexpr size_t kJitStackStart = 32 * 1024;
constexpr size_t kJitStackMax = 4 * 1024 * 1024;

struct MatchEnvironment {
  pcre2_match_context* context = nullptr;
  pcre2_jit_stack* stack = nullptr;
  MatchEnvironment() {
    context = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(context, kRegExpMatchLimit);
    stack = pcre2_jit_stack_create(kJitStackStart, kJitStackMax, nullptr);
    if (stack) pcre2_jit_stack_assign(context, nullptr, stack);
  }
  ~MatchEnvironment() {
    pcre2_jit_stack_free(stack);
    pcre2_match_context_free(context);
  }
};

pcre2_match_context* MatchContext() {
  thread_local MatchEnvironment env;
  return env.context;
}

// An escaped letter without a meaning ("\\q") stands for the letter itself,
// as the scanners' patterns built from names expect.
pcre2_compile_context* CompileContext() {
  thread_local std::unique_ptr<pcre2_compile_context, void (*)(pcre2_compile_context*)> context(
      [] {
        pcre2_compile_context* c = pcre2_compile_context_create(nullptr);
        if (c) pcre2_set_compile_extra_options(c, PCRE2_EXTRA_BAD_ESCAPE_IS_LITERAL);
        return c;
      }(),
      pcre2_compile_context_free);
  return context.get();
}

Text CompileErrorText(int code, size_t offset, TextView pattern) {
  PCRE2_UCHAR buffer[256];
  Text message;
  if (pcre2_get_error_message(code, buffer, 256) > 0) message = reinterpret_cast<char32_t*>(buffer);
  return T("Syntax error in regular expression (") + message + T(" at offset ") +
         ToText(static_cast<long long>(offset)) + T("): ") + Text(pattern);
}

bool IsLimitError(int rc) {
  return rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT ||
         rc == PCRE2_ERROR_HEAPLIMIT || rc == PCRE2_ERROR_JIT_STACKLIMIT ||
         rc == PCRE2_ERROR_NOMEMORY;
}

}  // namespace

RegExpCode::RegExpCode(TextView pattern, bool ignoreCase) : head_(pattern, ignoreCase) {
  // Never UTF or Unicode properties, whatever the pattern asks for: the
  // ASCII-only classes and case folding are what the scanners rely on.
  uint32_t options = PCRE2_DOLLAR_ENDONLY | PCRE2_NEVER_UTF | PCRE2_NEVER_UCP;
  if (ignoreCase) options |= PCRE2_CASELESS;
  int error = 0;
  PCRE2_SIZE offset = 0;
  code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options,
                        &error, &offset, CompileContext());
  if (!code_) {
    throw EngineError(kErrRegExpSyntax, T("RegExp"), CompileErrorText(error, offset, pattern));
  }
  // Without JIT the interpreter still matches correctly, only slower.
  pcre2_jit_compile(code_, PCRE2_JIT_COMPLETE);
  // A pattern whose every match begins with one known character is found
  // by the engine's own fast search for it; the head is for the others.
  uint32_t firstType = 0;
  pcre2_pattern_info(code_, PCRE2_INFO_FIRSTCODETYPE, &firstType);
  useHead_ = firstType == 0 && head_.Known();
  // The places of a leading stretch are tried anchored; the option is
  // given when compiling, as the JIT code does not take it per search.
  if (useHead_) {
    anchored_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                              options | PCRE2_ANCHORED, &error, &offset, CompileContext());
    if (anchored_) pcre2_jit_compile(anchored_, PCRE2_JIT_COMPLETE);
    useHead_ = anchored_ != nullptr;
  }
  // A pattern with a known first character is found by the engine's own
  // scan for it, as quickly as the literal would be.
  if (!useHead_ && firstType == 0) KeepRequiredLiteral(pattern, ignoreCase);
  uint32_t count = 0;
  pcre2_pattern_info(code_, PCRE2_INFO_CAPTURECOUNT, &count);
  groups_ = count;
  data_ = pcre2_match_data_create_from_pattern(code_, nullptr);
}

RegExpCode::~RegExpCode() {
  pcre2_match_data_free(data_);
  pcre2_code_free(anchored_);
  pcre2_code_free(code_);
}

// A text without the literal holds no match: the head's scan for it is far
// quicker than the engine's search, which would walk the whole text.
void RegExpCode::KeepRequiredLiteral(TextView pattern, bool ignoreCase) {
  const Text literal = RequiredLiteral(pattern);
  if (literal.empty()) return;
  auto required = std::make_unique<RegExpHead>(literal, ignoreCase);
  if (required->Known()) required_ = std::move(required);
}

RegExpSearch RegExpCode::Search(TextView subject, size_t offset) {
  if (offset > subject.size()) return RegExpSearch::NotFound;
  if (useHead_) return SearchByHead(subject, offset);
  if (required_ && required_->Find(subject, offset) == TextView::npos) return RegExpSearch::NotFound;
  return Match(code_, subject, offset);
}

// No match can begin before the first place that holds a head literal,
// and none at all without one. A match that begins before that literal
// begins in its leading stretch, so only the places of the stretch are
// tried, each anchored; past the literal the next one is looked for. An
// unanchored search from the stretch would walk on through all the rest of
// the text whenever the literal there is not part of a match (a "create"
// that is no "create table"), and far more slowly than the head.
RegExpSearch RegExpCode::SearchByHead(TextView subject, size_t offset) {
  while (offset <= subject.size()) {
    const RegExpHead::Candidate candidate = head_.FindCandidate(subject, offset);
    if (candidate.Start == TextView::npos) return RegExpSearch::NotFound;
    for (size_t at = candidate.Start; at <= candidate.Literal; ++at) {
      const RegExpSearch found = Match(anchored_, subject, at);
      if (found != RegExpSearch::NotFound) return found;
    }
    offset = candidate.Literal + 1;
  }
  return RegExpSearch::NotFound;
}

// One search by the engine, which still sees the text before the offset
// (for \b and look-behind).
RegExpSearch RegExpCode::Match(const pcre2_code* code, TextView subject, size_t offset) {
  // An empty view may hold a null pointer, which PCRE2 refuses.
  static const char32_t kEmpty[] = U"";
  const char32_t* text = subject.empty() ? kEmpty : subject.data();
  const int rc =
      pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(text), subject.size(), offset, 0, data_, MatchContext());
  if (rc >= 0) return RegExpSearch::Found;
  if (IsLimitError(rc)) return RegExpSearch::LimitHit;
  return RegExpSearch::NotFound;
}

bool RegExpCode::Group(size_t n, size_t& start, size_t& end) const {
  if (n >= pcre2_get_ovector_count(data_)) return false;
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data_);
  if (ovector[2 * n] == PCRE2_UNSET) return false;
  start = ovector[2 * n];
  end = ovector[2 * n + 1];
  return end >= start;
}

namespace {

// Finds a pattern by its view: a lookup copies no pattern text.
struct PatternHash {
  using is_transparent = void;
  size_t operator()(TextView pattern) const { return std::hash<TextView>{}(pattern); }
};
using PatternCache = std::unordered_map<Text, std::shared_ptr<RegExpCode>, PatternHash, std::equal_to<>>;

// The last codes handed out in one set of a small table: the scanners'
// few hundred constant patterns, some hundreds of characters long, are found
// again by one comparison of the text instead of a hash of all of it. The
// set is chosen from the length and a few characters; it holds two codes,
// so that two patterns of one set that a scanner uses in turn do not push
// each other out on every call.
struct RecentCode {
  Text Pattern;
  bool IgnoreCase = false;
  std::shared_ptr<RegExpCode> Code;

  bool Holds(TextView pattern, bool ignoreCase) const {
    return Code && IgnoreCase == ignoreCase && SameText(Pattern, pattern);
  }
};
constexpr size_t kRecentSets = 512;
using RecentSet = std::array<RecentCode, 2>;  // the one used last first

size_t RecentSetIndex(TextView pattern, bool ignoreCase) {
  size_t mix = pattern.size() * 2 + (ignoreCase ? 1 : 0);
  if (!pattern.empty()) {
    const size_t n = pattern.size();
    for (const size_t at : {size_t{0}, n / 4, n / 2, 3 * n / 4, n - 1}) mix = mix * 131 + pattern[at];
  }
  return (mix ^ (mix >> 17)) % kRecentSets;
}

}  // namespace

std::shared_ptr<RegExpCode> RegExpCode::Get(TextView pattern, bool ignoreCase) {
  thread_local std::array<RecentSet, kRecentSets> recent;
  RecentSet& set = recent[RecentSetIndex(pattern, ignoreCase)];
  if (set[0].Holds(pattern, ignoreCase)) return set[0].Code;
  if (!set[1].Holds(pattern, ignoreCase)) {
    set[1].Code = Cached(pattern, ignoreCase);
    set[1].Pattern.assign(pattern);
    set[1].IgnoreCase = ignoreCase;
  }
  std::swap(set[0], set[1]);
  return set[0].Code;
}

std::shared_ptr<RegExpCode> RegExpCode::Cached(TextView pattern, bool ignoreCase) {
  thread_local PatternCache caches[2];  // case-sensitive, ignoring case
  PatternCache& cache = caches[ignoreCase ? 1 : 0];
  if (auto it = cache.find(pattern); it != cache.end()) return it->second;
  auto code = std::make_shared<RegExpCode>(pattern, ignoreCase);
  // Patterns built from names can be endless in variety; start afresh
  // rather than grow without bound.
  if (caches[0].size() + caches[1].size() >= kRegExpCacheSize) {
    caches[0].clear();
    caches[1].clear();
  }
  cache.emplace(Text(pattern), code);
  return code;
}

}  // namespace platform

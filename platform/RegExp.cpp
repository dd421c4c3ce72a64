/*
 * Turns the offsets a compiled pattern reports into match records, and builds replacement on top
 * of them. The compiled code comes from RegExpCode::Get and holds the groups of its latest search
 * only, so each match is copied out before the next search begins. Replace runs the same scan as
 * Execute, so it changes just the first match unless Global is set.
 */
#include "platform/RegExp.h"

#include <algorithm>

#include "platform/Logger.h"
#include "platform/RegExpCalls.h"
#include "platform/RegExpCode.h"

namespace platform {
namespace {

// Not owned; while it is null, limit hits are not logged.
Logger* g_logger = nullptr;

void LogLimitHit(TextView pattern) {
  if (g_logger) {
    g_logger->WriteLog(T("Regular expression match limit reached, taken as no match. Pattern: ") + Text(pattern), 0);
  }
}

RegExpMatch MakeMatch(const RegExpCode& code, TextView subject) {
  RegExpMatch match;
  size_t start = 0;
  size_t end = 0;
  code.Group(0, start, end);
  match.FirstIndex = start;
  match.Length = end - start;
  match.Value = Text(subject.substr(start, end - start));
  match.SubMatches.resize(code.GroupCount());
  for (size_t n = 1; n <= code.GroupCount(); ++n) {
    // A group that took no part leaves its entry empty, so later groups keep their numbers.
    if (code.Group(n, start, end)) match.SubMatches[n - 1] = Text(subject.substr(start, end - start));
  }
  return match;
}

// Where the next search starts: after the match, one further after an empty
// one, and always beyond the last start so that the scan ends.
size_t NextOffset(const RegExpMatch& match, size_t offset) {
  // An empty match at 3 continues at 4; a match of length 2 at 3 continues at 5.
  const size_t end = match.FirstIndex + match.Length;
  const size_t next = match.Length > 0 ? end : end + 1;
  return std::max(next, offset + 1);
}

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// Reads a group reference after "$" at replacement[i]; returns how many
// digits it took (0 when there is no group of that number).
size_t GroupReference(TextView replacement, size_t i, size_t groups, size_t& group) {
  if (i >= replacement.size() || !IsDigit(replacement[i])) return 0;
  const size_t one = replacement[i] - U'0';
  if (i + 1 < replacement.size() && IsDigit(replacement[i + 1])) {
    const size_t two = one * 10 + (replacement[i + 1] - U'0');
    // Two digits win if such a group exists. With 3 groups, "$12" fails here and becomes group 1
    // followed by a literal "2", while "$03" is group 3.
    if (two >= 1 && two <= groups) {
      group = two;
      return 2;
    }
  }
  if (one >= 1 && one <= groups) {
    group = one;
    return 1;
  }
  return 0;
}

Text Expand(TextView replacement, const RegExpMatch& match) {
  Text out;
  for (size_t i = 0; i < replacement.size(); ++i) {
    const char32_t c = replacement[i];
    // A "$" at the very end has nothing to refer to and is copied as it is.
    if (c != U'$' || i + 1 == replacement.size()) {
      out += c;
      continue;
    }
    const char32_t next = replacement[i + 1];
    size_t group = 0;
    if (next == U'$') {
      out += U'$';
      ++i;
    } else if (next == U'&') {
      out += match.Value;
      ++i;
    } else if (size_t digits = GroupReference(replacement, i + 1, match.SubMatches.size(), group)) {
      out += match.SubMatches[group - 1];
      // Skips the digits only; the loop's own step moves past the "$".
      i += digits;
    } else {
      // Only the "$" is written here; the next character goes through the loop as ordinary text.
      out += c;
    }
  }
  return out;
}

}  // namespace

void SetRegExpLogger(Logger* logger) { g_logger = logger; }

RegExpMatches ExecuteRegExp(TextView pattern, TextView subject, bool global, bool ignoreCase) {
  auto code = RegExpCode::Get(pattern, ignoreCase);
  RegExpMatches matches;
  size_t offset = 0;
  // The offset may equal the size, so that an empty match at the end of the text, or in an empty
  // text, is still found.
  while (offset <= subject.size()) {
    const RegExpSearch found = code->Search(subject, offset);
    if (found == RegExpSearch::LimitHit) LogLimitHit(pattern);
    // A limit hit ends the scan like a miss, keeping the matches found so far.
    if (found != RegExpSearch::Found) break;
    matches.push_back(MakeMatch(*code, subject));
    if (!global) break;
    offset = NextOffset(matches.back(), offset);
  }
  return matches;
}

bool TestRegExp(TextView pattern, TextView subject, bool ignoreCase) {
  auto code = RegExpCode::Get(pattern, ignoreCase);
  const RegExpSearch found = code->Search(subject, 0);
  if (found == RegExpSearch::LimitHit) LogLimitHit(pattern);
  return found == RegExpSearch::Found;
}

RegExpMatches RegExp::Execute(TextView subject) const { return ExecuteRegExp(Pattern, subject, Global, IgnoreCase); }

bool RegExp::Test(TextView subject) const { return TestRegExp(Pattern, subject, IgnoreCase); }

Text RegExp::Replace(TextView subject, TextView replacement) const {
  Text out;
  size_t copied = 0;
  for (const RegExpMatch& match : Execute(subject)) {
    // Text before this point has already been written, so a match starting there is skipped; the
    // subtraction below would otherwise wrap around.
    if (match.FirstIndex < copied) continue;
    out.append(subject.substr(copied, match.FirstIndex - copied));
    out += Expand(replacement, match);
    // Replacing \d in "a1b2" with "<$&>" globally moves this to 2 and then 4, giving "a<1>b<2>".
    copied = match.FirstIndex + match.Length;
  }
  // The tail after the last match, or the whole subject when nothing matched.
  out.append(subject.substr(copied));
  return out;
}

}  // namespace platform

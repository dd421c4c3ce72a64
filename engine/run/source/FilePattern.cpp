/*
 * Decides whether a file name fits a pattern with "*" and "?". PatternSelects sorts the pattern
 * into a name-only, extension-only or general form and compares just the matching part of the file
 * name. Without wildcards it compares texts ignoring case; otherwise Expression turns the pattern
 * into an anchored regular expression. A "*" never reaches that expression, because BeforeStar
 * cuts the pattern there and the match becomes one on the beginning.
 */
#include "engine/run/source/FilePattern.h"

#include "platform/RegExp.h"

namespace fendrake {
namespace {

enum class PatternMode { Other, Name, Extension };

bool IsAsciiAlnum(char32_t c) {
  return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

// The pattern text as an expression: "?" is one character, every other
// character (a "+" or "(" in a file name among them) stands for itself.
Text Expression(platform::TextView text, bool whole) {
  // The expression is anchored at the start, and also at the end when whole is set. For example,
  // "a+?.sql" becomes "^a\+.\.sql$".
  Text out = U"^";
  for (char32_t c : text) {
    if (c == U'?') {
      out += U'.';
    } else {
      // Only ASCII punctuation and other non-alphanumeric ASCII is escaped. A backslash before a
      // letter or digit could give it a special meaning, so those stay bare.
      if (c < 0x80 && !IsAsciiAlnum(c)) out += U'\\';
      out += c;
    }
  }
  if (whole) out += U'$';
  return out;
}

bool Matches(platform::TextView text, platform::TextView pattern, bool whole) {
  return platform::RegExp(Expression(pattern, whole), false, true).Test(text);
}

// Up to the first "*" (all of it without one).
platform::TextView BeforeStar(platform::TextView text) { return text.substr(0, text.find(U'*')); }

// A name without a dot comes back whole, again through npos; "report.v1.sql" gives "report.v1".
platform::TextView BeforeLastDot(platform::TextView name) { return name.substr(0, name.rfind(U'.')); }

bool StartsWith(platform::TextView text, platform::TextView head) {
  return text.size() >= head.size() && text.substr(0, head.size()) == head;
}

bool EndsWith(platform::TextView text, platform::TextView tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

bool IsWildcardLine(platform::TextView line) { return line.find_first_of(U"*?") != platform::TextView::npos; }

bool PatternSelects(const Text& pattern, const Text& name) {
  if (pattern.empty() || pattern == U"*.*") return true;
  platform::TextView p = pattern;
  PatternMode mode = PatternMode::Other;
  // Removing one character keeps the dot, so "*.sql" becomes ".sql"; removing two at the end drops
  // it, so "report.*" becomes "report".
  if (StartsWith(p, U"*.")) {
    mode = PatternMode::Extension;
    p.remove_prefix(1);
  } else if (EndsWith(p, U".*")) {
    mode = PatternMode::Name;
    p.remove_suffix(2);
  }
  const bool star = p.find(U'*') != platform::TextView::npos;
  const bool question = p.find(U'?') != platform::TextView::npos;
  const size_t lastDot = name.rfind(U'.');
  const platform::TextView file = name;
  switch (mode) {
    case PatternMode::Name: {
      const platform::TextView stem = BeforeLastDot(file);
      if (star) return Matches(stem, BeforeStar(p), false);
      return question ? Matches(stem, p, true) : platform::EqualsNoCase(stem, p);
    }
    case PatternMode::Extension: {
      // The extension includes its dot to agree with the pattern. A name without a dot is compared
      // whole and cannot match, as the pattern begins with a dot.
      const platform::TextView extension = lastDot == Text::npos ? file : file.substr(lastDot);
      if (star) return Matches(extension, BeforeStar(p), false);
      return question ? Matches(extension, p, true) : platform::EqualsNoCase(extension, p);
    }
    case PatternMode::Other: break;
  }
  if (!star) return question ? Matches(file, p, true) : platform::EqualsNoCase(file, p);
  const size_t patternDot = p.rfind(U'.');
  // A pattern without a dot looks only at the stem, so "rep*" selects "report.sql" whatever its
  // extension.
  if (patternDot == platform::TextView::npos) return Matches(BeforeLastDot(file), BeforeStar(p), false);
  const platform::TextView before = BeforeLastDot(file);
  const platform::TextView after = lastDot == Text::npos ? platform::TextView() : file.substr(lastDot + 1);
  // Both halves must fit: "rep*.s*" tests "report" against "rep" and "sql" against "s".
  return Matches(before, BeforeStar(p.substr(0, patternDot)), false) &&
         Matches(after, BeforeStar(p.substr(patternDot + 1)), false);
}

}  // namespace fendrake

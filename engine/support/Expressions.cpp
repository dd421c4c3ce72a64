#include "engine/support/Expressions.h"

#include <vector>

#include "engine/support/Keywords.h"
#include "engine/support/PatternSearch.h"
#include "engine/support/QuotedValues.h"
#include "engine/support/ScanGuard.h"
#include "engine/support/ScanText.h"
#include "engine/support/modHost.h"

namespace fendrake {
namespace {

using platform::T;

// An expression inside another one's reading (a name part after a dot,
// what follows a CASE block or a call's OVER clause) is read by a call of
// its own; past this depth of such calls the expression is cut short
// instead of exhausting the stack on hostile input. Terms joined by
// operators are read in turn, however many: they nest nothing.
constexpr int kMaxExpressionDepth = 1000;
thread_local int tDepth = 0;
thread_local bool tDepthLogged = false;

struct DepthScope {
  DepthScope() { ++tDepth; }
  ~DepthScope() { --tDepth; }
  DepthScope(const DepthScope&) = delete;
  DepthScope& operator=(const DepthScope&) = delete;
};

bool IsOneOf(char32_t c, TextView set) { return set.find(c) != TextView::npos; }

// The characters that end a word of an expression ("||" is handled apart).
constexpr TextView kWordEnds = U" =(+/-['\",";

size_t WordEnd(TextView text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsOneOf(text[i], kWordEnds)) return i;
    if (text[i] == U'|' && i + 1 < text.size() && text[i + 1] == U'|') return i + 1;
  }
  return text.size();
}

bool FirstFiveAreCase(TextView text) { return platform::EqualsNoCase(TrimView(text.substr(0, 5)), U"case"); }

size_t ExpressionLength(TextView text, TextView objectName, bool nested);

// After a unit: the blanks and the nested expression when an operator
// follows them.
size_t WithOperatorContinuation(TextView text, size_t length, TextView objectName) {
  const TextView rest = text.substr(length);
  const size_t blanks = CountBlanks(rest);
  const TextView next = rest.substr(blanks);
  if (!StartsWithOperator(next)) return length;
  return length + blanks + ExpressionLength(next, objectName, true);
}

// After a quoted or bracketed unit: a "." (blanks before and after it kept)
// and the nested expression after it.
size_t WithDotContinuation(TextView text, size_t length, TextView objectName) {
  const size_t dot = length + CountBlanks(text.substr(length));
  if (dot >= text.size() || text[dot] != U'.') return length;
  const TextView rest = text.substr(dot + 1);
  const size_t blanks = CountBlanks(rest);
  return dot + 1 + blanks + ExpressionLength(rest.substr(blanks), objectName, true);
}

Text ExpressionLogHead(TextView text) {
  return T("  Input [") + LogQuote(text) + T("].  Call will return with expression of [");
}

// A CASE block after its CASE word: where the END that closes it ends.
struct CaseBlock {
  // The position (from 1) just after that END; 0 when there is none.
  size_t Offset = 0;
  // With the check asked for: whether what follows the END looks like the
  // end of an expression, and the length of the expression read after the
  // END's blanks to tell (npos when none was read).
  bool LooksComplete = false;
  size_t Following = TextView::npos;
};

CaseBlock ReadCaseBlock(TextView text, bool check, TextView objectName);

// An operator after a CASE block's END goes on with the expression. The
// check of that END read the same expression already, at the same depth:
// unless the operator is one whose reading depends on where it stands ("*"
// alone, "(" with what follows the group), its length is taken from there.
// Read again, each block of a chain «CASE ... END + CASE ... END + ...»
// read everything after it twice, and time doubled with each block.
size_t AfterCaseBlock(TextView text, size_t end, const CaseBlock& block, TextView objectName) {
  const TextView rest = text.substr(end);
  const size_t blanks = CountBlanks(rest);
  const TextView next = rest.substr(blanks);
  if (!StartsWithOperator(next)) return end;
  if (block.Following != TextView::npos && next.front() != U'*' && next.front() != U'(') {
    return end + blanks + block.Following;
  }
  return end + blanks + ExpressionLength(next, objectName, true);
}

// A CASE word takes everything through the END that closes its block, and
// an operator after that END goes on with the expression.
size_t CaseExpression(TextView text, size_t length, size_t blanks, TextView next, TextView objectName) {
  if (!FirstFiveAreCase(text.substr(0, length))) return length;
  const CaseBlock block = ReadCaseBlock(next, true, objectName);
  if (block.Offset > 1) return AfterCaseBlock(text, length + blanks + block.Offset - 1, block, objectName);
  if (block.LooksComplete) {
    LogScanProblem(T("Negative offset in valid case processing for object [") + Text(objectName) +
                   T("].  Expression will remain unchanged and processing errors may ensue."));
  } else {
    LogScanProblem(T("Failed to locate end of case statement.  Expression will be returned as is.  A loss of "
                     "synchronization may have occured in object [") +
                   Text(objectName) + T("]."));
  }
  return length;
}

size_t SpacesAt(TextView text, size_t at) {
  size_t end = at;
  while (end < text.size() && IsPatternSpace(text[end])) ++end;
  return end - at;
}

bool WordAt(TextView text, size_t at, TextView word) {
  const size_t end = at + word.size();
  return end <= text.size() && platform::EqualsNoCase(text.substr(at, word.size()), word) &&
         (end == text.size() || !IsPatternWordCharacter(text[end]));
}

// The OVER (...) of a window function or the WITHIN GROUP (...) of an
// ordered aggregate, when one stands at the head of text (white space
// before it counted): its length, else 0.
size_t CallClauseLength(TextView text) {
  size_t at = SpacesAt(text, 0);
  if (WordAt(text, at, U"over")) {
    at += 4;
  } else if (WordAt(text, at, U"within")) {
    at += 6;
    at += SpacesAt(text, at);
    if (!WordAt(text, at, U"group")) return 0;
    at += 5;
  } else {
    return 0;
  }
  at += SpacesAt(text, at);
  if (at >= text.size() || text[at] != U'(') return 0;
  const size_t close = FindMatchingClose(text, at, U'(', U')');
  return close == TextView::npos ? 0 : close + 1;
}

// One step of an expression's reading: what it takes of the text, and
// whether the expression goes on with the one that starts right after it.
struct Step {
  size_t Length;
  bool GoesOn;
};

// After a unit: the blanks before an operator that continues the
// expression, when one follows.
Step AfterUnit(TextView text, size_t unit) {
  const size_t blanks = CountBlanks(text.substr(unit));
  if (!StartsWithOperator(text.substr(unit + blanks))) return {unit, false};
  return {unit + blanks, true};
}

bool BeginsWithNPrefix(TextView text) {
  return text.size() >= 2 && platform::AsciiLower(text.front()) == U'n' && text[1] == U'\'';
}

// Any text that opens with no literal, quoted or bracketed name, group,
// operator, N prefix or "::" is read as a word.
bool BeginsWord(TextView text) {
  const char32_t first = text.front();
  return first != U'\'' && first != U'"' && first != U'[' && !StartsWithOperator(text) && !BeginsWithNPrefix(text) &&
         !text.starts_with(U"::");
}

// The step at the head of a text that does not begin a word.
Step LeadingStep(TextView text, TextView objectName, bool nested) {
  const char32_t first = text.front();
  if (first == U'\'' || first == U'"') {
    return AfterUnit(text, WithDotContinuation(text, QuotedUnitEnd(text, 0, first, first), objectName));
  }
  if (first == U'[') {
    const size_t close = FindClosingBracket(text, 1);
    if (close == TextView::npos) return {0, false};
    return AfterUnit(text, WithDotContinuation(text, close + 1, objectName));
  }
  if (first == U'(') {
    size_t close = TextView::npos;
    FindMatchingClose(text, 0, U'(', U')', &close);
    if (close == TextView::npos) return {0, false};
    // (SELECT ...).value(...): a method called on the group goes with it.
    // At nested level the enclosing level goes on after the group.
    const size_t group = WithDotContinuation(text, close + 1, objectName);
    return nested ? Step{group, false} : AfterUnit(text, group);
  }
  if (StartsWithOperator(text)) {
    const size_t blanks = CountBlanks(text.substr(1));
    if (first == U'*') {
      // The star of a select list, or of a list's «t.*,».
      if (!nested) return {1, false};
      if (StartsWith(text.substr(1 + blanks), U',')) return {1 + blanks, false};
    }
    return {1 + blanks, true};
  }
  if (BeginsWithNPrefix(text)) return {1, true};
  return {2 + CountBlanks(text.substr(2)), true};  // "::"
}

// A word's expression: the word and what operators, dots, argument lists
// and clauses join to it. Its reading stops where it needs the expression
// that follows an operator or a name's dot, and goes on once that is read.
struct WordReading {
  TextView Text;
  size_t Length;
  bool Nested;
  // Where the expression it waits for begins, and whether an operator
  // leads to it (else a dot does).
  size_t Blanks = 0;
  bool AfterOperator = false;

  TextView Following() const { return Text.substr(Length + Blanks); }
};

// Reads on: true when the word's expression needs the one that follows,
// false when it ends (at Length).
bool ReadWordOn(WordReading& word, TextView objectName) {
  for (;;) {
    const TextView read = word.Text.substr(0, word.Length);
    const TextView rest = word.Text.substr(word.Length);
    const size_t blanks = CountBlanks(rest);
    const TextView next = rest.substr(blanks);
    const bool operatorFollows = StartsWithOperator(next);
    if (!operatorFollows && EndsWith(read, U')')) {
      if (const size_t clause = CallClauseLength(rest)) {
        word.Length = WithOperatorContinuation(word.Text, word.Length + clause, objectName);
        continue;
      }
    }
    if (!operatorFollows && !EndsInNameDot(read) && !StartsWith(next, U'.')) {
      word.Length = CaseExpression(word.Text, word.Length, blanks, next, objectName);
      return false;
    }
    word.Blanks = blanks;
    word.AfterOperator = operatorFollows;
    return true;
  }
}

// Takes the length of the expression that followed: true when the word's
// expression goes on after it.
bool TakeFollowing(WordReading& word, size_t following, TextView objectName) {
  if (following == 0) {
    const char* kind = word.AfterOperator ? "GetExpression: Empty expression in nested call."
                                          : "GetExpression: Empty expression in compound nested call.";
    LogScanProblem(T(kind) + ExpressionLogHead(word.Text) + LogQuote(word.Text.substr(0, word.Length + word.Blanks)) +
                   T("]."));
    word.Length += word.Blanks;
    return false;
  }
  word.Length += word.Blanks + following;
  return !EndsWith(word.Text.substr(0, word.Length), U',') &&
         !StartsWith(SkipBlanks(word.Text.substr(word.Length)), U',');
}

void LogIfNothingRead(TextView text, size_t length, TextView objectName, bool nested) {
  if (!TrimView(text.substr(0, length)).empty()) return;
  LogScanProblem(T("Attempt to locate a valid expression for [") + LogExcerpt(text) + T("] in object [") +
                 Text(objectName) + T("] resulted in no matches.  Processing errors may result.  Recursion set to: ") +
                 T(nested ? "True" : "False"));
}

// Reads the expression at the head of a non-empty text. Each step that
// leads on (a unit before an operator, an operator, an N prefix) is
// followed by the rest of the expression; a word waits for the expression
// after its operator or dot. The words waiting are kept in a list, not on
// the stack, so a chain of any number of terms is read in one call.
size_t ReadExpression(TextView text, TextView objectName, bool nested) {
  std::vector<WordReading> waiting;
  TextView at = text;
  bool atNested = nested;
  for (;;) {
    // Where what is read from `at` ends: the expression the innermost
    // waiting word asked for, or the whole.
    const char32_t* end = nullptr;
    while (end == nullptr) {
      if (at.empty()) {
        end = at.data();
        break;
      }
      // Every term of an expression walk comes through here.
      StopPointOfShortTurn();
      if (BeginsWord(at)) {
        WordReading word{at, WordEnd(at), atNested};
        if (ReadWordOn(word, objectName)) {
          waiting.push_back(word);
          at = word.Following();
          atNested = true;
          continue;
        }
        LogIfNothingRead(word.Text, word.Length, objectName, word.Nested);
        end = word.Text.data() + word.Length;
        break;
      }
      const Step step = LeadingStep(at, objectName, atNested);
      if (!step.GoesOn) {
        LogIfNothingRead(at, step.Length, objectName, atNested);
        end = at.data() + step.Length;
        break;
      }
      at = at.substr(step.Length);
      atNested = true;
    }
    // What was read goes to the words waiting for it, innermost first.
    bool readOn = false;
    while (!waiting.empty() && !readOn) {
      // A copy: reading on may read other expressions, each with a list of
      // its own.
      WordReading word = waiting.back();
      const auto following = static_cast<size_t>(end - word.Following().data());
      if (TakeFollowing(word, following, objectName) && ReadWordOn(word, objectName)) {
        waiting.back() = word;
        at = word.Following();
        atNested = true;
        readOn = true;
        continue;
      }
      waiting.pop_back();
      LogIfNothingRead(word.Text, word.Length, objectName, word.Nested);
      end = word.Text.data() + word.Length;
    }
    if (!readOn) return static_cast<size_t>(end - text.data());
  }
}

size_t ExpressionLength(TextView text, TextView objectName, bool nested) {
  if (text.empty()) return 0;
  const DepthScope scope;
  if (tDepth > kMaxExpressionDepth) {
    if (!tDepthLogged) {
      LogScanProblem(T("GetExpression: Expression nested too deeply in object [") + Text(objectName) +
                     T("].  The expression is cut short and processing errors may result."));
      tDepthLogged = true;
    }
    return 0;
  }
  return ReadExpression(text, objectName, nested);
}

size_t TopLevelExpressionLength(TextView text, TextView objectName, bool nested) {
  if (tDepth == 0) tDepthLogged = false;
  return ExpressionLength(text, objectName, nested);
}

// What follows a closing END ends the expression when it is nothing, a
// comma, or a word that cannot continue one. following receives the length
// of the expression read after the blanks, when one was read.
bool EndsExpression(TextView afterEnd, TextView objectName, size_t& following) {
  const TextView rest = SkipBlanks(afterEnd);
  if (rest.empty() || StartsWith(rest, U',')) return true;
  following = ExpressionLength(rest, objectName, false);
  const TextView next = rest.substr(0, following);
  return IsCommand(next) || platform::EqualsNoCase(next, U"from") || platform::EqualsNoCase(next, U"into") ||
         platform::EqualsNoCase(next, U"as") || StartsWith(next, U'=') || EndsWith(next, U',');
}

CaseBlock ReadCaseBlock(TextView text, bool check, TextView objectName) {
  return GuardedScan("modCore", "OffsetForCase", objectName, [&] {
    CaseBlock block;
    int depth = FirstFiveAreCase(text) ? 0 : 1;
    size_t lastEnd = TextView::npos;
    PatternCursor cursor(U"\\bend\\b|\\bcase\\b", text);
    while (const auto found = cursor.Next()) {
      if (platform::AsciiLower(text[found->first]) == U'c') {
        ++depth;
        continue;
      }
      lastEnd = found->second;
      if (depth == 1) break;
      --depth;
    }
    if (lastEnd == TextView::npos) return block;
    block.Offset = lastEnd + 1;
    block.LooksComplete = check && EndsExpression(text.substr(lastEnd), objectName, block.Following);
    return block;
  });
}

}  // namespace

bool StartsWithOperator(TextView text) {
  if (text.empty()) return false;
  const char32_t second = text.size() > 1 ? platform::AsciiLower(text[1]) : U'\0';
  switch (text.front()) {
    case U'(':
      return true;
    case U'+': case U'-': case U'/': case U'*': case U'&': case U'%':
      return second != U'=';
    case U'|':
      return !IsOneOf(second, U"+-/*&%<>=~^");
    case U'^':
      return !IsOneOf(second, U"+-/*&%<>=~|");
    case U'~':
      return !IsOneOf(second, U"+-/*&%<>=^|");
    default:
      return false;
  }
}

size_t AssignmentOperatorLength(TextView text) {
  if (text.empty()) return 0;
  if (text.front() == U'=') return 1;
  return text.size() > 1 && text[1] == U'=' && IsOneOf(text.front(), U"+-*/%&|^") ? 2 : 0;
}

Text GetExpression(TextView text, TextView objectName, size_t& endPos, bool nested) {
  return GuardedScan("modCore", "GetExpression", objectName, [&] {
    const size_t length = TopLevelExpressionLength(text, objectName, nested);
    endPos = length + 1;
    return Text(text.substr(0, length));
  });
}

Text GetExpression(TextView text, TextView objectName) {
  size_t endPos = 0;
  return GetExpression(text, objectName, endPos);
}

size_t GetExpressionLength(TextView text, TextView objectName) {
  return GuardedScan("modCore", "GetExpression", objectName,
                     [&] { return TopLevelExpressionLength(text, objectName, false); });
}

bool OffsetForCase(TextView text, bool check, TextView objectName, size_t& offset) {
  const CaseBlock block = ReadCaseBlock(text, check, objectName);
  if (block.Offset != 0) offset = block.Offset;
  return block.LooksComplete;
}

}  // namespace fendrake

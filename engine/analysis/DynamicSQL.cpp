/*
 * Rebuilds SQL that a batch assembles as text, reading an expression term by term and putting the
 * last earlier assignment in place of each variable. Walk reads one expression and calls Resolve
 * for a variable in it; Resolve looks up that variable's assignments and calls Walk on those not
 * yet rebuilt, one depth level further down. The assignments found, the character count and the
 * flags for warnings already logged last as long as the reader does. Rebuilt text is still a
 * string expression, which DecodeDynamicString turns into plain SQL.
 */
#include "engine/analysis/DynamicSQL.h"

#include "engine/analysis/BodyAnalysis.h"

#include <algorithm>

#include "engine/analysis/DynamicTerms.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/Expressions.h"
#include "engine/support/Keywords.h"
#include "engine/support/PatternSearch.h"
#include "engine/support/QuotedValues.h"
#include "engine/support/RegExpObject.h"
#include "engine/support/ScanText.h"
#include "engine/support/modErrorHandler.h"

namespace fendrake {

namespace {

using platform::T;

// Past this depth of variables resolved inside variables the rest stays
// unresolved; past this many characters rebuilt for one batch the rest is
// left out. Both only stop hostile or runaway input.
constexpr int kMaxResolveDepth = 64;
constexpr size_t kMaxRebuiltCharacters = 4'000'000;

// The pattern is anchored, so only an operator right at the reading position counts. A run such as
// "+ +" is one match, and Walk goes on at the term behind it.
TextView ConcatenationPattern(int32_t dialect) {
  switch (dialect) {
    case kDialectFirebird:
      return U"^(\\s*\\|{2}\\s*)+";
    case kDialectSqlAnywhere:
      return U"^(?:(\\s*\\+\\s*)+|(\\s*\\|{2}\\s*)+)";
    default:
      return U"^(\\s*\\+\\s*)+";
  }
}

Text DoubleConcatenationWarning(TextView fileName) {
  return T("**WARNING** Probable SQL syntax error in dynamic string in file [") + Text(fileName) +
         T("]. Double concatenation occured, and will be ignored.");
}

Text PrematureEndWarning(TextView fileName) {
  return T("**WARNING** Probable SQL syntax error in dynamic string in file [") + Text(fileName) +
         T("]. String concatenation operations prematurely aborted.");
}

Text CommandWarning(TextView fileName, TextView term, TextView variable) {
  return T("**WARNING** Possible SQL syntax error in dynamic string in file [") + Text(fileName) +
         T("]. The SQL command [") + Text(term) + T("] was encountered locating variable [") + Text(variable) +
         T("].  Processing errors may occur.");
}

Text CaseWarning(TextView fileName) {
  return T("While decoding dynamic SQL in file [") + Text(fileName) +
         T("], a case statement was found.  Conditional operations (such as case) are not supported.  The case "
           "statement will be dropped which may result in errors processing this batch.");
}

// A closing quote, the operator and the opening quote of two literals next
// to each other; the characters around them are only looked at, so a chain
// of literals merges in one pass.
TextView JoinedLiteralsPattern(int32_t dialect) {
  // The looks to either side refuse a neighbouring quote, so an empty literal or one that ends in
  // a doubled quote is not merged.
  switch (dialect) {
    case kDialectSqlServer2000:
    case kDialectSqlServer2005:
      return U"(?<=[^'])'\\s*\\+\\s*'(?=[^'])";
    case kDialectFirebird:
      return U"(?<=[^'])'\\s*\\|{2}\\s*'(?=[^'])";
    default:
      return U"(?<=[^'])'\\s*(\\+|\\|{2})\\s*'(?=[^'])";
  }
}

}  // namespace

Text ConcatenateStrings(const ParseContext& ctx, TextView sql) {
  return Guarded(
      "HTMLGenerator", "ConcatenateStrings",
      [&] {
        Text out(sql);
        // Matches are found in sql but blanked in out, and both keep the same length, so each
        // index stays valid and offsets into the code do too. In 'ab' + 'cd' the five characters
        // from quote to quote become five blanks, which leaves one literal.
        for (const RegExpMatch& match : ExecutePattern(JoinedLiteralsPattern(EngineDialect()), sql)) {
          std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(match.FirstIndex), match.Value.size(), U' ');
        }
        return out;
      },
      ErrorForm::Procedure, *ctx.CurrentObjectName);
}

// With "abcdef", length 2, start 5 and fragment "X" the result is "abXef". A start of 0 works like
// 1, and a start not beyond length repeats the overlapping characters after the fragment.
Text SubstituteStringFragment(TextView text, size_t length, size_t start, TextView fragment) {
  return Guarded("HTMLGenerator", "SubstituteStringFragment", [&] {
    const size_t head = std::min(length, text.size());
    const size_t tail = std::min(start == 0 ? 0 : start - 1, text.size());
    Text out(text.substr(0, head));
    out += fragment;
    out += text.substr(tail);
    return out;
  });
}

// The batch is held as a view, so its text must outlive the reader; the two names are copied.
DynamicStringReader::DynamicStringReader(TextView batch, TextView fileName, TextView objectName)
    : batch_(batch), fileName_(fileName), objectName_(objectName), dialect_(EngineDialect()) {}

Text DynamicStringReader::GetDynamicString(TextView variable, size_t position, TextView expression, bool quiet) {
  return Guarded(
      "HTMLGenerator", "GetDynamicString",
      [&]() -> Text {
        if (variable.empty()) return Walk(expression, position, {}, quiet, 0);
        return Resolve(variable, position, quiet, 0);
      },
      ErrorForm::Module);
}

// A piece goes in whole or not at all, and false tells Walk to stop. The count runs over all the
// reader's work, nested rebuilds included: three links that each add 10 characters to the same
// variable count at least 10, 20 and 30.
bool DynamicStringReader::Append(Text& result, TextView piece) {
  if (produced_ + piece.size() > kMaxRebuiltCharacters) {
    if (!lengthLogged_) {
      WriteLog(T("**WARNING** Dynamic SQL in file [") + fileName_ + T("] grew past ") +
                   platform::ToText(static_cast<long long>(kMaxRebuiltCharacters)) +
                   T(" characters while it was rebuilt; the rest of it is left out."),
               0);
      lengthLogged_ = true;
    }
    return false;
  }
  produced_ += piece.size();
  result += piece;
  return true;
}

// Variables inside the expression are resolved as of position, which for an assignment is the
// place of that assignment and not of the final use. When a limit or a missing operator ends the
// loop, the text built so far is returned.
Text DynamicStringReader::Walk(TextView expression, size_t position, TextView variable, bool quiet, int depth) {
  Text result;
  size_t i = 0;
  while (i < expression.size()) {
    i += CountBlanks(expression.substr(i));
    if (i >= expression.size()) break;
    const DynamicTerm term = ReadDynamicTerm(expression.substr(i), objectName_);
    i += term.Used;
    // An operator where a term is due, at the start for example, is dropped, and the next round
    // reads a term again without looking for another operator.
    if (term.Value == U"+" || term.Value == U"||") {
      WriteLog(DoubleConcatenationWarning(fileName_), 0);
      continue;
    }
    Text value = term.Value;
    bool keep = true;
    if (StartsWith(value, U'@')) {
      // A closing semicolon is cut for the lookup only: "@s;" is looked up as "@s". If nothing is
      // found, the term stays in the result as written.
      const TextView name = TrimView(TextView(value).substr(0, value.size() - (EndsWith(value, U';') ? 1 : 0)));
      if (IsVariableName(name)) {
        Text resolved = Resolve(name, position, quiet, depth);
        if (!resolved.empty()) value = std::move(resolved);
      }
    } else if (!term.IsCase && IsCommand(value)) {
      // A command word is no part of a string, so it is left out; the warning needs the name of a
      // variable and is given only while one is being resolved.
      keep = false;
      if (!variable.empty()) WriteLog(CommandWarning(fileName_, value, variable), 0);
    }
    if (keep) {
      if (!Append(result, value)) break;
      const size_t after = FollowingGroupEnd(expression, i, term);
      if (after > i && !Append(result, expression.substr(i, after - i))) break;
      i = after;
    }
    if (SkipBlanks(expression.substr(i)).empty()) break;
    const RegExpMatches op = ExecutePattern(ConcatenationPattern(dialect_), expression.substr(i), false);
    // Text is left but no operator leads on to it, so the expression is taken to end here and the
    // remainder is not read.
    if (op.empty() || op.front().Value.empty()) {
      if (!quiet) WriteLog(PrematureEndWarning(fileName_), 0);
      break;
    }
    if (!Append(result, op.front().Value)) break;
    i += op.front().Value.size();
  }
  return result;
}

Text DynamicStringReader::Resolve(TextView variable, size_t position, bool quiet, int depth) {
  if (depth >= kMaxResolveDepth) {
    if (!depthLogged_) {
      WriteLog(T("**WARNING** Variable [") + Text(variable) + T("] in file [") + fileName_ +
                   T("] is built from more than ") + platform::ToText(kMaxResolveDepth) +
                   T(" levels of other variables; the deeper ones stay unresolved."),
               0);
      depthLogged_ = true;
    }
    return {};
  }
  // Walk can come back here for other variables and add entries to the map. An unordered_map keeps
  // references to its elements valid when it grows, so this one may be held across those calls.
  Assignments& assignments = AssignmentsOf(variable);
  std::vector<Assignment>& list = assignments.List;
  // The assignment must start before the place of use (position counts
  // from 1), so the walk moves strictly backwards through the batch.
  const size_t limit = position == 0 ? 0 : position - 1;
  // Finds the first assignment at or past the limit; the one before it is wanted. With starts at
  // 0, 40 and 90 and position 91 the limit is 90, so the search stops at the third and the index
  // becomes 1, the assignment at 40. The list must be sorted by start for this.
  const auto it = std::lower_bound(list.begin(), list.end(), limit,
                                   [](const Assignment& a, size_t value) { return a.Start < value; });
  if (it == list.begin()) return {};
  const size_t index = static_cast<size_t>(it - list.begin()) - 1;
  // Earlier links first: each one then finds the one before it rebuilt.
  for (; assignments.Done <= index; ++assignments.Done) {
    // Done still names this link while Walk runs. A use of the same variable inside it can only
    // ask for an earlier link, which is already rebuilt, so the recursion doesn't come back to
    // this one.
    Assignment& link = list[assignments.Done];
    const Text expression = GetExpression(batch_.substr(link.ExpressionStart), objectName_);
    // Adding 1 turns the offset into a position counted from 1, and Resolve then excludes this
    // assignment itself.
    link.Rebuilt = Walk(expression, link.Start + 1, variable, quiet, depth + 1);
  }
  return list[index].Rebuilt;
}

// The lowered key gives "@S" and "@s" one entry. An empty list is kept as well, so a variable
// without assignments is searched for just once.
DynamicStringReader::Assignments& DynamicStringReader::AssignmentsOf(TextView variable) {
  const Text key = platform::LowerAscii(variable);
  if (const auto known = assignments_.find(key); known != assignments_.end()) return known->second;
  Assignments found;
  // The equals sign must follow the name directly or after blanks, so a search for "@s" does not
  // stop at "@sum".
  const Text pattern = T("\\b(select|set)\\s+") + EscapeRegExpLiteral(variable) + T("\\s*=\\s*");
  for (const RegExpMatch& match : ExecutePattern(pattern, batch_)) {
    found.List.push_back({match.FirstIndex, match.FirstIndex + match.Value.size(), {}});
  }
  return assignments_.emplace(key, std::move(found)).first->second;
}

// Each call makes a new reader, so assignments rebuilt in one call are not reused by the next.
Text GetDynamicString(TextView batch, TextView variable, size_t position, TextView expression, bool quiet,
                      TextView fileName) {
  DynamicStringReader reader(batch, fileName, {});
  return reader.GetDynamicString(variable, position, expression, quiet);
}

Text DecodeDynamicString(TextView expression, TextView fileName) {
  constexpr TextView kOperator = U"(\\s*\\+\\s*)+|(\\s*\\|{2}\\s*)+";
  Text out;
  size_t i = 0;
  while (i < expression.size()) {
    // Kept so that a failed read moves on by at least one character; otherwise the loop could try
    // the same place forever.
    const size_t stepStart = i;
    try {
      i += CountBlanks(expression.substr(i));
      if (i >= expression.size()) break;
      const DynamicTerm term = ReadDynamicTerm(expression.substr(i), {});
      i += term.Used;
      if (term.IsCase) {
        WriteLog(CaseWarning(fileName), 0);
      } else {
        out += U' ';
        out += DecodeLiteral(term.Value);
        const size_t after = FollowingGroupEnd(expression, i, term);
        out += expression.substr(i, after - i);
        i = after;
      }
      const RegExpMatches op = ExecutePattern(kOperator, expression.substr(i), false);
      if (op.empty()) break;
      // The operator search is not anchored here, unlike in Walk: whatever stands between the term
      // and the next operator is passed over without output.
      i += op.front().FirstIndex + op.front().Value.size();
    } catch (...) {
      // A term that cannot be read is left out; decoding goes on after it.
      i = std::max(i, stepStart + 1);
    }
  }
  return out;
}

}  // namespace fendrake

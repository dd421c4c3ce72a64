#include "engine/analysis/statements/DynamicSQL.h"

#include "engine/analysis/statements/BodyAnalysis.h"

#include <algorithm>
#include <utility>

#include "engine/analysis/statements/DynamicTerms.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/Expressions.h"
#include "engine/support/Keywords.h"
#include "engine/support/PatternSearch.h"
#include "engine/support/QuotedValues.h"
#include "engine/support/modHost.h"
#include "engine/support/RegExpObject.h"
#include "engine/support/ScanText.h"
#include "engine/support/modErrorHandler.h"

namespace fendrake {

namespace {

using platform::T;

// Past this depth of variables resolved inside variables the rest stays
// unresolved; past this many characters written out for the EXECs of one
// batch the rest is left out. Both only stop hostile or runaway input.
constexpr int kMaxResolveDepth = 64;
constexpr size_t kMaxRebuiltCharacters = 4'000'000;
// How many arms of IF ... ELSE statements one look-up passes over at most.
constexpr size_t kMaxHiddenArms = 1'000;
constexpr size_t kNoAssignment = static_cast<size_t>(-1);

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

void ConcatenateStringsIn(const ParseContext& ctx, std::span<char32_t> sql) {
  Guarded(
      "HTMLGenerator", "ConcatenateStrings",
      [&] {
        // Every match is found before any is blanked: the look-arounds see
        // the text as it was.
        for (const RegExpMatch& match :
             ExecutePattern(JoinedLiteralsPattern(EngineDialect()), TextView(sql.data(), sql.size()))) {
          std::fill_n(sql.begin() + static_cast<std::ptrdiff_t>(match.FirstIndex), match.Value.size(), U' ');
        }
      },
      ErrorForm::Procedure, *ctx.CurrentObjectName);
}

Text ConcatenateStrings(const ParseContext& ctx, TextView sql) {
  Text out(sql);
  ConcatenateStringsIn(ctx, out);
  return out;
}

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

DynamicStringReader::DynamicStringReader(TextView batch, TextView fileName, TextView objectName)
    : batch_(batch), fileName_(fileName), objectName_(objectName), dialect_(EngineDialect()) {}

DynamicStringReader::~DynamicStringReader() = default;

Text DynamicStringReader::GetDynamicString(TextView variable, size_t position, TextView expression, bool quiet) {
  return Guarded(
      "HTMLGenerator", "GetDynamicString",
      [&]() -> Text {
        Rebuilt rebuilt =
            variable.empty() ? Walk(expression, position, {}, quiet, 0) : Resolve(variable, position, quiet, 0);
        lastChoices_ = std::move(rebuilt.Choices);
        return WrittenOut(rebuilt.Value);
      },
      ErrorForm::Module);
}

std::vector<Text> DynamicStringReader::OtherArms(TextView variable, size_t position, TextView expression,
                                                 bool quiet) {
  return Guarded(
      "HTMLGenerator", "GetDynamicString",
      [&] {
        std::vector<Text> texts;
        const std::vector<size_t> choices = lastChoices_;
        for (size_t choice : choices) {
          if (texts.size() >= kMaxOtherArms || otherArmCharacters_ >= kMaxOtherArmCharacters) break;
          flip_ = choice;
          Rebuilt rebuilt =
              variable.empty() ? Walk(expression, position, {}, quiet, 0) : Resolve(variable, position, quiet, 0);
          flip_.reset();
          texts.push_back(OtherArmWrittenOut(rebuilt.Value));
        }
        return texts;
      },
      ErrorForm::Module);
}

Text DynamicStringReader::WrittenOut(const RebuiltText& text) {
  Text out;
  if (text.WriteTo(out, kMaxRebuiltCharacters - produced_)) {
    produced_ += out.size();
    return out;
  }
  if (!lengthLogged_) {
    WriteLog(T("**WARNING** Dynamic SQL in file [") + fileName_ + T("] grew past ") +
                 platform::ToText(static_cast<long long>(kMaxRebuiltCharacters)) +
                 T(" characters while it was rebuilt; the rest of it is left out."),
             0);
    lengthLogged_ = true;
  }
  // Spent: a later text of the batch is not looked through for a piece
  // small enough to fit.
  produced_ = kMaxRebuiltCharacters;
  return out;
}

Text DynamicStringReader::OtherArmWrittenOut(const RebuiltText& text) {
  Text out;
  if (!text.WriteTo(out, kMaxOtherArmCharacters - otherArmCharacters_)) {
    if (!otherArmsLogged_) {
      WriteLog(T("The other arms of IF ... ELSE statements that build dynamic SQL in file [") + fileName_ +
                   T("] grew past ") + platform::ToText(static_cast<long long>(kMaxOtherArmCharacters)) +
                   T(" characters; the rest of them are not rebuilt."),
               4);
      otherArmsLogged_ = true;
    }
    otherArmCharacters_ = kMaxOtherArmCharacters;
    return out;
  }
  otherArmCharacters_ += out.size();
  return out;
}

TextView DynamicStringReader::Kept(TextView name) { return *names_.emplace(name).first; }

namespace {

void AddChoices(std::vector<size_t>& into, const std::vector<size_t>& from) {
  for (size_t choice : from) {
    if (into.size() >= DynamicStringReader::kMaxOtherArms) return;
    if (std::find(into.begin(), into.end(), choice) == into.end()) into.push_back(choice);
  }
}

// CHAR(13), NCHAR(10), CHAR(9), CHAR(32): white space that code puts
// between the words of the SQL it builds, a value known before the run.
enum class WhiteSpace { None, Blank, LineBreak };

WhiteSpace WhiteSpaceCall(TextView term, TextView arguments) {
  if (!platform::EqualsNoCase(term, U"char") && !platform::EqualsNoCase(term, U"nchar")) return WhiteSpace::None;
  TextView inside = TrimView(arguments);
  if (!StartsWith(inside, U'(') || !EndsWith(inside, U')')) return WhiteSpace::None;
  inside = TrimView(inside.substr(1, inside.size() - 2));
  if (inside == U"10" || inside == U"13") return WhiteSpace::LineBreak;
  return inside == U"9" || inside == U"32" ? WhiteSpace::Blank : WhiteSpace::None;
}

// The text of a literal may be (a part of) a name: it holds no white space
// and none of the quotes, operators and punctuation that SQL puts between
// names. One with a blank is taken for more, also where the blank stands
// between brackets.
bool IsNamePart(TextView text) {
  constexpr TextView kBetweenNames = U"'(),;=<>+-*/%!&|^~";
  return std::none_of(text.begin(), text.end(), [&](char32_t c) {
    return IsPatternSpace(c) || kBetweenNames.find(c) != TextView::npos;
  });
}

bool IsLiteralTerm(TextView term) {
  return !term.empty() && (term[0] == U'\'' || term[0] == U'"' ||
                           (term.size() > 1 && (term[0] == U'N' || term[0] == U'n') && term[1] == U'\''));
}

// What a literal term holds between its quotes, as written (a doubled
// quote stays doubled).
TextView LiteralText(TextView term) {
  if (term.size() > 1 && (term[0] == U'N' || term[0] == U'n')) term.remove_prefix(1);
  if (term.size() < 2) return {};
  return term.substr(1, term.size() - 2);
}

// A rebuilt value that begins or ends with a literal dot ('.' +
// QUOTENAME(@t), QUOTENAME(@db) + N'.') is a part of a name that the text
// around it goes on with, not a name of its own.
bool IsDottedPart(TextView rebuilt) {
  const TextView text = TrimView(rebuilt);
  const size_t open = !text.empty() && (text[0] == U'N' || text[0] == U'n') ? 1 : 0;
  const bool leading = text.size() > open + 1 && IsLiteralTerm(text) && text[open + 1] == U'.';
  const bool trailing =
      text.size() > 1 && (text.back() == U'\'' || text.back() == U'"') && text[text.size() - 2] == U'.';
  return leading || trailing;
}

// A term whose value only the run knows: a function called while the text
// is built, or a column or a variable of the run's own ('CREATE ROLE ' +
// name in a SELECT ... FROM, Firebird's «|| trim(rdb$procedure_name) ||»).
// It is marked, so that no name is made of it. A variable of the batch
// keeps its name, which says as much itself; a number is a value as written.
bool IsRunTimeTerm(TextView term, bool called) {
  if (term.empty() || IsLiteralTerm(term) || term.front() == U'(') return false;
  return called || (term.front() != U'@' && !(term.front() >= U'0' && term.front() <= U'9'));
}

// The decoded text so far ends with a character of a name.
bool EndsInWord(TextView text) {
  if (text.empty()) return false;
  const char32_t c = text.back();
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'_' ||
         c == U'#' || c == U'$';
}

}  // namespace

DynamicStringReader::Rebuilt DynamicStringReader::Walk(TextView expression, size_t position, TextView variable,
                                                       bool quiet, int depth) {
  Rebuilt result;
  RebuiltText::Builder text;
  size_t i = 0;
  while (i < expression.size()) {
    i += CountBlanks(expression.substr(i));
    if (i >= expression.size()) break;
    const DynamicTerm term = ReadDynamicTerm(expression.substr(i), objectName_);
    // The term as written, a stretch of the expression.
    const TextView written = expression.substr(i, term.Used);
    i += term.Used;
    if (written == U"+" || written == U"||") {
      WriteLog(DoubleConcatenationWarning(fileName_), 0);
      continue;
    }
    bool keep = true;
    bool resolved = false;
    const size_t groupEnd = FollowingGroupEnd(expression, i, term);
    const bool whiteSpace = WhiteSpaceCall(written, expression.substr(i, groupEnd - i)) != WhiteSpace::None;
    if (whiteSpace) {
      result.Literal = true;
      result.Worded = true;
    }
    if (StartsWith(written, U'@')) {
      const TextView name = TrimView(written.substr(0, written.size() - (EndsWith(written, U';') ? 1 : 0)));
      if (IsVariableName(name)) {
        Rebuilt value = Resolve(name, position, quiet, depth);
        AddChoices(result.Choices, value.Choices);
        // A value computed at run time stays as the variable's name (the
        // ";" that ends the assignment is no part of it).
        if (value.Literal && !value.Value.empty() && (!value.NamedAtRunTime() || IsDottedPart(value.Value.Ends()))) {
          text.Append(value.Value);
          result.Literal = true;
          result.Called = result.Called || value.Called;
          result.Worded = result.Worded || value.Worded;
        } else {
          text.Append(name);
        }
        resolved = true;
      }
    } else if (!term.IsCase && IsCommand(written)) {
      keep = false;
      if (!variable.empty()) WriteLog(CommandWarning(fileName_, written, variable), 0);
    } else if (IsLiteralTerm(written)) {
      result.Literal = true;
      if (!result.Worded && !IsNamePart(LiteralText(written))) result.Worded = true;
    } else if (!term.IsCase && !whiteSpace && groupEnd > i && !StartsWith(written, U'(')) {
      result.Called = true;
    }
    if (keep) {
      if (!resolved) text.Append(written);
      text.Append(expression.substr(i, groupEnd - i));
      i = groupEnd;
    }
    if (SkipBlanks(expression.substr(i)).empty()) break;
    const RegExpMatches op = ExecutePattern(ConcatenationPattern(dialect_), expression.substr(i), false);
    if (op.empty() || op.front().Value.empty()) {
      if (!quiet) WriteLog(PrematureEndWarning(fileName_), 0);
      break;
    }
    text.Append(expression.substr(i, op.front().Value.size()));
    i += op.front().Value.size();
  }
  result.Value = text.Done();
  return result;
}

DynamicStringReader::Rebuilt DynamicStringReader::Resolve(TextView variable, size_t position, bool quiet,
                                                          int depth) {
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
  const Text key = platform::LowerAscii(variable);
  Assignments& assignments = AssignmentsOf(variable);
  Rebuilt rebuilt;
  const size_t index = Pick(assignments, position, rebuilt.Choices);
  if (index == kNoAssignment) return rebuilt;
  const Rebuilt& value = ValueOf(key, variable, assignments, index, quiet, depth);
  rebuilt.Value = value.Value;
  rebuilt.Literal = value.Literal;
  rebuilt.Called = value.Called;
  rebuilt.Worded = value.Worded;
  AddChoices(rebuilt.Choices, value.Choices);
  return rebuilt;
}

const DynamicStringReader::Rebuilt& DynamicStringReader::ValueOf(const Text& key, TextView variable,
                                                                  Assignments& assignments, size_t index, bool quiet,
                                                                  int depth) {
  std::vector<Assignment>& list = assignments.List;
  const bool unaffected = !flip_ || list[index].Start < Arms().Choices()[*flip_].IfStart;
  if (unaffected) {
    // Links before the statement whose arm is swapped read the same either
    // way; they are rebuilt once for the batch. Earlier links first: each
    // one then finds the one before it rebuilt.
    const std::optional<size_t> flip = std::exchange(flip_, std::nullopt);
    for (; assignments.Done <= index; ++assignments.Done) {
      list[assignments.Done].Value = RebuildLink(variable, list[assignments.Done], quiet, depth);
    }
    flip_ = flip;
    return list[index].Value;
  }
  std::unordered_map<size_t, Rebuilt>& memo = flipped_[*flip_][key];
  const size_t ifStart = Arms().Choices()[*flip_].IfStart;
  const auto first = std::lower_bound(list.begin(), list.end(), ifStart,
                                      [](const Assignment& a, size_t value) { return a.Start < value; });
  for (auto i = static_cast<size_t>(first - list.begin()); i <= index; ++i) {
    if (memo.find(i) != memo.end()) continue;
    // Every link counts against the other arms' budget, also one that adds
    // no characters.
    ++otherArmCharacters_;
    memo[i] = RebuildLink(variable, list[i], quiet, depth);
  }
  return memo[index];
}

DynamicStringReader::Rebuilt DynamicStringReader::RebuildLink(TextView variable, const Assignment& link,
                                                              bool quiet, int depth) {
  // Read from the batch: the link's text is kept with the batch's stretches.
  const TextView from = batch_.substr(link.ExpressionStart);
  const TextView expression = from.substr(0, GetExpressionLength(from, objectName_));
  Rebuilt value = Walk(expression, link.Start + 1, variable, quiet, depth + 1);
  if (!link.Appends) return value;
  // @v += x is @v = @v + x.
  Rebuilt before = Resolve(variable, link.Start + 1, quiet, depth + 1);
  AddChoices(value.Choices, before.Choices);
  if (before.Value.empty() && !before.Literal) return value;
  Rebuilt joined;
  joined.Choices = std::move(value.Choices);
  joined.Literal = before.Literal || value.Literal;
  joined.Called = value.Called || (before.Literal && before.Called);
  joined.Worded = value.Worded || (before.Literal && before.Worded);
  RebuiltText::Builder text;
  if (before.Literal) {
    text.Append(before.Value);
  } else {
    text.Append(Kept(variable));
  }
  text.Append(U" + ");
  text.Append(value.Value);
  joined.Value = text.Done();
  return joined;
}

size_t DynamicStringReader::Pick(const Assignments& assignments, size_t position, std::vector<size_t>& met) const {
  const std::vector<Assignment>& list = assignments.List;
  // The assignment must start before the place of use (position counts
  // from 1), so the walk moves strictly backwards through the batch.
  const size_t limit = position == 0 ? 0 : position - 1;
  const auto it = std::lower_bound(list.begin(), list.end(), limit,
                                   [](const Assignment& a, size_t value) { return a.Start < value; });
  const std::vector<ConditionalChoice>* choices = arms_ ? &arms_->Choices() : nullptr;
  int hiddenArm = -1;
  size_t steps = 0;
  for (auto i = static_cast<size_t>(it - list.begin()); i-- > 0 && steps < kMaxHiddenArms; ++steps) {
    const Assignment& candidate = list[i];
    // The start of an arm none of whose assignments is seen from here.
    size_t hiddenFrom = kNoAssignment;
    for (size_t index : candidate.Enclosing) {
      const ConditionalChoice& choice = (*choices)[index];
      const int arm = candidate.Start < choice.ElseStart ? 0 : 1;
      const size_t armStart = arm == 0 ? choice.IfStart : choice.ElseStart;
      if (limit < choice.ElseEnd) {
        // Used inside the statement: the other arm's assignments are not seen.
        if (arm == 0 && limit >= choice.ElseStart) {
          hiddenFrom = armStart;
          break;
        }
        continue;
      }
      AddChoices(met, {index});
      if (flip_ && *flip_ == index) {
        if (hiddenArm < 0) hiddenArm = arm;
        if (arm == hiddenArm) {
          hiddenFrom = armStart;
          break;
        }
      }
    }
    if (hiddenFrom == kNoAssignment) return i;
    // Go on before the hidden arm, past all of its assignments at once.
    const auto before = std::lower_bound(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(i), hiddenFrom,
                                         [](const Assignment& a, size_t value) { return a.Start < value; });
    i = static_cast<size_t>(before - list.begin());
  }
  return kNoAssignment;
}

const ConditionalArms& DynamicStringReader::Arms() {
  if (!arms_) arms_ = std::make_unique<ConditionalArms>(batch_);
  return *arms_;
}

DynamicStringReader::Assignments& DynamicStringReader::AssignmentsOf(TextView variable) {
  const Text key = platform::LowerAscii(variable);
  if (const auto known = assignments_.find(key); known != assignments_.end()) return known->second;
  Assignments found;
  const Text pattern = T("\\b(select|set)\\s+") + EscapeRegExpLiteral(variable) + T("\\s*\\+?=\\s*");
  for (const RegExpMatch& match : ExecutePattern(pattern, batch_)) {
    const bool appends = match.Value.find(U"+=") != Text::npos;
    found.List.push_back({match.FirstIndex, match.FirstIndex + match.Value.size(), appends,
                          Arms().Enclosing(match.FirstIndex), {}});
  }
  if (const auto declared = Declared().find(key); declared != Declared().end()) {
    for (const auto& [start, expressionStart] : declared->second) {
      found.List.push_back({start, expressionStart, false, Arms().Enclosing(start), {}});
    }
    std::sort(found.List.begin(), found.List.end(),
              [](const Assignment& a, const Assignment& b) { return a.Start < b.Start; });
  }
  return assignments_.emplace(key, std::move(found)).first->second;
}

// DECLARE @v nvarchar(max) = N'...' gives a variable its first value. The
// batch is searched for them once, not once for every variable resolved.
const DynamicStringReader::Declarations& DynamicStringReader::Declared() {
  if (declared_) return *declared_;
  declared_.emplace();
  for (const RegExpMatch& match :
       ExecutePattern(U"\\bdeclare\\s+(@\\w+)\\s+(as\\s+)?[\\w.\\[\\]]+(\\s*\\([\\w\\s,]*\\))?\\s*=\\s*", batch_)) {
    (*declared_)[platform::LowerAscii(match.SubMatches[0])].emplace_back(match.FirstIndex,
                                                                          match.FirstIndex + match.Value.size());
  }
  return *declared_;
}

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
    const size_t stepStart = i;
    try {
      i += CountBlanks(expression.substr(i));
      if (i >= expression.size()) break;
      const DynamicTerm term = ReadDynamicTerm(expression.substr(i), {});
      i += term.Used;
      // Where the text is joined with a line break or with a value that
      // only the run knows, a line comment of the SQL may end (kOpenJoin).
      if (term.IsCase) {
        WriteLog(CaseWarning(fileName), 0);
        out += kOpenJoin;
      } else {
        const size_t after = FollowingGroupEnd(expression, i, term);
        const WhiteSpace space = WhiteSpaceCall(term.Value, expression.substr(i, after - i));
        if (space != WhiteSpace::None) {
          out += U' ';
          if (space == WhiteSpace::LineBreak) out += kOpenJoin;
        } else {
          const Text decoded = DecodeLiteral(term.Value);
          // A value joined to a literal that ends inside a word ('CREATE
          // TRIGGER TR_' + @t) is the rest of that word: a word that only
          // the run completes, marked as such, a variable too.
          const bool glued = !IsLiteralTerm(term.Value) && !StartsWith(term.Value, U'(') && EndsInWord(out);
          // Terms are kept apart by a blank, but not the parts of a dotted
          // name ('FROM ' + @db + '.dbo.T'): a blank there splits the name.
          if (!glued && !EndsWith(out, U'.') && !StartsWith(decoded, U'.')) out += U' ';
          if (glued || IsRunTimeTerm(term.Value, after > i)) out += kRunTimeValue;
          out += decoded;
          out += expression.substr(i, after - i);
          if (!IsLiteralTerm(term.Value)) out += kOpenJoin;
        }
        i = after;
      }
      const RegExpMatches op = ExecutePattern(kOperator, expression.substr(i), false);
      if (op.empty()) break;
      i += op.front().FirstIndex + op.front().Value.size();
    } catch (...) {
      RethrowIfAnalysisStopped();
      // A term that cannot be read is left out; decoding goes on after it.
      i = std::max(i, stepStart + 1);
    }
  }
  EndLineCommentsAtJoins(out);
  return out;
}

}  // namespace fendrake

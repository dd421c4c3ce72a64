#pragma once
// SQL that code builds as text and runs (EXEC of a string or of a
// parenthesised expression, sp_executesql, EXECUTE STATEMENT / BLOCK,
// EXECUTE IMMEDIATE) is rebuilt from its literals, their concatenation and
// the assignments of the variables that carry it. The two steps the object
// parsers run (IsDynamicExec, ConcatenateStrings) are declared with the body
// analysis.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/analysis/ParseContext.h"
#include "engine/analysis/statements/ConditionalArms.h"
#include "engine/analysis/statements/RebuiltText.h"
#include "fendrake/Attributes.h"
#include "platform/Text.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

// The batch-level entry: masks keywords inside string literals of the code,
// splices decoded dynamic SQL into it and fills dynamic with the texts that
// create objects (key "0", "1", ...), to be classified as batches of their
// own. lineBreaks, when given, are the places of the code's blanks that
// stand for line breaks (ExtractComments): a text that creates an object
// keeps the line breaks of its literals.
void CheckDynamicSQL(const ParseContext& ctx, Text& code, Attributes& dynamic,
                     const std::vector<size_t>* lineBreaks = nullptr);

// The first length characters of text, the fragment, then text from
// position start (from 1) on. Out-of-range values are clamped.
Text SubstituteStringFragment(TextView text, size_t length, size_t start, TextView fragment);

// The SQL text a rebuilt expression stands for: literals lose their quotes
// (a doubled quote inside becomes one), every term gets a blank in front,
// operators go and a CASE term is dropped with a log line. CHAR(10) and
// CHAR(13) are blanks, except that a line comment of the SQL ends where one
// of them, or any other term but a literal (a variable, a call, a CASE,
// whose value may be a line break), joins it: the code after it is code.
Text DecodeDynamicString(TextView expression, TextView fileName);

// Rebuilds string expressions of one batch. A variable resolves to the
// last assignment (SET or SELECT @v = ..., DECLARE @v type = ..., or
// @v += ..., which appends) that starts before the place it is used at; a variable used inside its own
// assignment therefore resolves to the assignment before that. The two
// arms of an IF ... ELSE are alternatives: from inside the ELSE arm the
// assignments of the IF arm are not seen, and after the statement the last
// assignment of either arm is taken (OtherArms gives the text with the
// other arm taken). A variable whose value holds no string literal stays
// as written: its value is known only at run time; so does one whose value
// is a name built with a call (DECLARE @t nvarchar(300) = '[x].' +
// QUOTENAME(@s)), where the SQL built from it names it. Assignments are found
// once per variable and rebuilt once each, in batch order, so a long chain
// of "set @s = @s + ..." costs one step per link and no deep recursion.
class DynamicStringReader {
 public:
  DynamicStringReader(TextView batch, TextView fileName, TextView objectName);
  ~DynamicStringReader();

  // With a variable: the expression of its last assignment before position
  // (from 1), rebuilt; without one: the expression given, rebuilt, with
  // variables inside it resolved before position. Operators stay in the
  // result. quiet leaves out the warning about a concatenation cut short.
  Text GetDynamicString(TextView variable, size_t position, TextView expression, bool quiet);

  // The same text rebuilt again for each IF ... ELSE whose arms the last
  // GetDynamicString chose between, with the other arm taken: at most
  // kMaxOtherArms texts, fewer once kMaxOtherArmCharacters have been
  // rebuilt for them in this batch.
  std::vector<Text> OtherArms(TextView variable, size_t position, TextView expression, bool quiet);

  static constexpr size_t kMaxOtherArms = 8;
  static constexpr size_t kMaxOtherArmCharacters = 4'000'000;

 private:
  // A rebuilt text, whether a string literal went into it, and the
  // IF ... ELSE statements whose arms it chose between. Called: a call whose
  // value only the run computes went into it; Worded: a literal of it holds
  // more than the parts of a name (a blank, an operator, a quote).
  struct Rebuilt {
    RebuiltText Value;
    bool Literal = false;
    bool Called = false;
    bool Worded = false;
    std::vector<size_t> Choices;
    // A name that the run builds ('[x].' + QUOTENAME(@t)): the variable
    // that holds it names it better than a text no name can be made of.
    bool NamedAtRunTime() const { return Literal && Called && !Worded; }
  };
  struct Assignment {
    size_t Start;            // offset (from 0) of SET or SELECT
    size_t ExpressionStart;  // offset of the assigned expression
    bool Appends;            // @v += ...
    std::vector<size_t> Enclosing;  // the IF ... ELSE statements around it
    Rebuilt Value;
  };
  // The assignments of one variable in batch order; the first Done of them
  // are rebuilt.
  struct Assignments {
    std::vector<Assignment> List;
    size_t Done = 0;
  };
  // The DECLARE ... = initialisers of the batch by variable (lower case):
  // where each starts and where its expression starts.
  using Declarations = std::unordered_map<Text, std::vector<std::pair<size_t, size_t>>>;

  Rebuilt Walk(TextView expression, size_t position, TextView variable, bool quiet, int depth);
  Rebuilt Resolve(TextView variable, size_t position, bool quiet, int depth);
  const Rebuilt& ValueOf(const Text& key, TextView variable, Assignments& assignments, size_t index, bool quiet,
                         int depth);
  Rebuilt RebuildLink(TextView variable, const Assignment& link, bool quiet, int depth);
  size_t Pick(const Assignments& assignments, size_t position, std::vector<size_t>& met) const;
  Assignments& AssignmentsOf(TextView variable);
  const Declarations& Declared();
  const ConditionalArms& Arms();
  // The text an EXEC runs, within the batch's budget; the text of an other
  // arm, within theirs.
  Text WrittenOut(const RebuiltText& text);
  Text OtherArmWrittenOut(const RebuiltText& text);
  // A name kept as long as the reader: the texts rebuilt for later EXECs
  // may hold it.
  TextView Kept(TextView name);

  TextView batch_;
  Text fileName_;
  Text objectName_;
  int32_t dialect_;
  size_t produced_ = 0;
  bool lengthLogged_ = false;
  bool depthLogged_ = false;
  std::unordered_map<Text, Assignments> assignments_;
  std::unordered_set<Text> names_;
  // Searched for at the first variable resolved.
  std::optional<Declarations> declared_;
  std::unique_ptr<ConditionalArms> arms_;
  std::vector<size_t> lastChoices_;
  // While OtherArms rebuilds: the IF ... ELSE whose other arm is taken; the
  // links rebuilt that way, by that statement, variable and index, are kept
  // for the later EXECs of the batch.
  std::optional<size_t> flip_;
  std::unordered_map<size_t, std::unordered_map<Text, std::unordered_map<size_t, Rebuilt>>> flipped_;
  size_t otherArmCharacters_ = 0;
  bool otherArmsLogged_ = false;
};

// The one-call form for a batch that is read once.
Text GetDynamicString(TextView batch, TextView variable, size_t position, TextView expression, bool quiet,
                      TextView fileName);

}  // namespace fendrake

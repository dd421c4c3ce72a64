#pragma once
// SQL that code builds as text and runs (EXEC of a string or of a
// parenthesised expression, sp_executesql, EXECUTE STATEMENT / BLOCK,
// EXECUTE IMMEDIATE) is rebuilt from its literals, their concatenation and
// the assignments of the variables that carry it. The batch-level entry
// (CheckDynamicSQL) is declared with the batch classifier's readers; the
// two steps the object parsers run (IsDynamicExec, ConcatenateStrings) with
// the body analysis.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/Text.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

// The first length characters of text, the fragment, then text from
// position start (from 1) on. Out-of-range values are clamped.
Text SubstituteStringFragment(TextView text, size_t length, size_t start, TextView fragment);

// The SQL text a rebuilt expression stands for: literals lose their quotes
// (a doubled quote inside becomes one), every term gets a blank in front,
// operators go and a CASE term is dropped with a log line.
Text DecodeDynamicString(TextView expression, TextView fileName);

// Rebuilds string expressions of one batch. A variable resolves to the
// last assignment (SET or SELECT @v = ...) that starts before the place it
// is used at; a variable used inside its own assignment therefore resolves
// to the assignment before that. Assignments are found once per variable
// and rebuilt once each, in batch order, so a long chain of
// "set @s = @s + ..." costs one step per link and no deep recursion.
class DynamicStringReader {
 public:
  DynamicStringReader(TextView batch, TextView fileName, TextView objectName);

  // With a variable: the expression of its last assignment before position
  // (from 1), rebuilt; without one: the expression given, rebuilt, with
  // variables inside it resolved before position. Operators stay in the
  // result. quiet leaves out the warning about a concatenation cut short.
  Text GetDynamicString(TextView variable, size_t position, TextView expression, bool quiet);

 private:
  struct Assignment {
    size_t Start;            // offset (from 0) of SET or SELECT
    size_t ExpressionStart;  // offset of the assigned expression
    Text Rebuilt;
  };
  // The assignments of one variable in batch order; the first Done of them
  // are rebuilt.
  struct Assignments {
    std::vector<Assignment> List;
    size_t Done = 0;
  };

  Text Walk(TextView expression, size_t position, TextView variable, bool quiet, int depth);
  Text Resolve(TextView variable, size_t position, bool quiet, int depth);
  Assignments& AssignmentsOf(TextView variable);
  bool Append(Text& result, TextView piece);

  TextView batch_;
  Text fileName_;
  Text objectName_;
  int32_t dialect_;
  size_t produced_ = 0;
  bool lengthLogged_ = false;
  bool depthLogged_ = false;
  std::unordered_map<Text, Assignments> assignments_;
};

// The one-call form for a batch that is read once.
Text GetDynamicString(TextView batch, TextView variable, size_t position, TextView expression, bool quiet,
                      TextView fileName);

}  // namespace fendrake

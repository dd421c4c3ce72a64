#include "engine/analysis/objects/RunTimeNames.h"

#include "engine/analysis/statements/DynamicTerms.h"
#include "engine/support/QuotedValues.h"
#include "engine/support/ScanText.h"
#include "engine/support/modErrorHandler.h"

namespace fendrake {

namespace {

using platform::T;

// No object is named after a variable: a part that begins with "@" is a
// value of the run. A bracketed part is a name as written, "@" and all
// («ut.[@ut:SkipTest]»); only dynamic SQL's decoding puts a blank between
// a literal's "[" and the variable it joins ('[' + @name + ']' reads
// «[ @name ]»), and that variable is a value of the run too.
bool HasVariablePart(TextView name) {
  for (size_t start = 0; start <= name.size();) {
    const size_t dot = name.find(U'.', start);
    TextView part = SkipWhite(name.substr(start, dot == TextView::npos ? TextView::npos : dot - start));
    if (StartsWith(part, U'[')) {
      const TextView inside = part.substr(1);
      part = StartsWith(inside, U'@') ? TextView() : SkipWhite(inside);
    }
    if (StartsWith(part, U'@')) return true;
    if (dot == TextView::npos) break;
    start = dot + 1;
  }
  return false;
}

// QUOTENAME(SCHEMA_NAME()) . QUOTENAME(@name): the name is a call whose
// value a dot continues.
bool IsCalledPart(TextView rest) {
  rest = SkipWhite(rest);
  if (!StartsWith(rest, U'(')) return false;
  const size_t close = FindMatchingClose(rest, 0, U'(', U')');
  if (close == TextView::npos) return false;
  return StartsWith(SkipWhite(rest.substr(close + 1)), U'.');
}

}  // namespace

bool IsNamedAtRunTime(TextView identifier, TextView rest) {
  return identifier.find(kRunTimeValue) != TextView::npos || HasVariablePart(identifier) || IsCalledPart(rest);
}

void ReportRunTimeName(const ParseContext& ctx, TextView kind) {
  WriteLog(T("The ") + Text(kind) + T(" defined in file [") + ctx.CurrentFileName() +
               T("] is named by an expression known only when its code runs: it is not documented."),
           0);
}

}  // namespace fendrake

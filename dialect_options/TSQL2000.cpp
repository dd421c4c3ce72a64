#include "dialect_options/TSQL2000.h"

#include "dialect_options/DirectionWord.h"
#include "engine/support/Expressions.h"
#include "engine/support/modErrorHandler.h"

namespace kestrine {

Text TSQL2000::DefaultSeparator() const { return U"go"; }

Text TSQL2000::BatchPattern() const {
  return UR"re([\n\r]{1}[ \t]*(go)[ \t]*[-/\n\r]{1}|[\n\r]{1}[ \t]*(go)[ \t]*$)re";
}

Text TSQL2000::RolePattern() const { return UR"re(\bexec(ute)?\s+sp_addrole\s+)re"; }

Text TSQL2000::SelectPattern() const {
  return UR"re(^\s*select\s+(all\s+|distinct\s+)?(top\s+\d+(\s+percent\b)?(\s+with\s+ties)?)?\s*)re";
}

Text TSQL2000::ProcedureResultSetListName() const { return {}; }

Text TSQL2000::ConcatPattern() const { return UR"re([^']{1}'{1}\s*\+{1}\s*'{1}[^']{1})re"; }

Text TSQL2000::CoreExecPattern() const { return UR"re(\s+exec(ute)?\s+)re"; }

Text TSQL2000::DynamicSQLPattern() const {
  return UR"re(\bexec(ute)?(\s*\(+|\s+sp_executesql\s+(@stmt\s*=\s*)?)+|\bexec(ute)?\s+@\w+\s*=\s*sp_executesql\s+(@stmt\s*=\s*)?)re";
}

Text TSQL2000::EmbeddedSQLPattern() const { return UR"re(\s+sp_executesql\s+)re"; }

Text TSQL2000::FunctionListPattern() const {
  return UR"re([\.\s](['\[]\s*)?\w+(\s*['\]])?\s*\.\s*(['\[]\s*)?\w+(['\]]\s*)?\s*\()re";
}

Text TSQL2000::FunctionBatchTest() const { return UR"re((\bcreate|\balter)\s+function\s+)re"; }

Text TSQL2000::DomainBatchTest() const { return UR"re(\bexec(ute)?\s+sp_addtype\s+)re"; }

Text TSQL2000::SingleLineCommentPattern() const { return UR"re([^-]--|^--)re"; }

// A "\b" before the end tag would need a word character right before it, so
// a tag after a blank, a line break or "--" could never match.
Text TSQL2000::BuildBlockCommentComment(TextView strInput, TextView strTag) const {
  return Text(strTag) + UR"re(_BEGIN\s+)re" + Text(strInput) + UR"re((--)?\s*)re" + Text(strTag) + UR"re(_END\b)re";
}

void TSQL2000::TestPrependParameter(TextView strInput, bool& blnValidDirection, bool& blnIsOutput) const {
  blnValidDirection = false;
  blnIsOutput = false;
}

void TSQL2000::TestAppendedParameter(TextView strInput, bool& blnValidDirection, bool& blnIsOutput) const {
  TestDirectionWord(strInput, U"output", blnValidDirection, blnIsOutput);
}

Text TSQL2000::GetParameterDefault(TextView strInput, TextView strObjectName) const {
  return fendrake::Guarded("TSQL2000", "GetParameterDefault", [&]() -> Text {
    const size_t equals = strInput.find(U'=');
    if (equals == TextView::npos) return {};
    const Text rest = platform::TrimBlanks(strInput.substr(equals + 1));
    const Text expression = fendrake::GetExpression(rest, strObjectName);
    if (expression.empty() && !rest.empty() && rest.front() == U'\'') return U"''";
    return expression;
  });
}

Text TSQL2000::GetParameterType(TextView strInput, TextView strObjectName) const {
  const size_t equals = strInput.find(U'=');
  if (equals == TextView::npos) return Text(strInput);
  return platform::TrimBlanks(strInput.substr(0, equals));
}

}  // namespace kestrine

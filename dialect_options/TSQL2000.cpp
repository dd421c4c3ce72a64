#include "dialect_options/TSQL2000.h"

#include "engine/support/Expressions.h"
#include "engine/support/modErrorHandler.h"

namespace kestrine {

namespace {

const DialectRules kTSQL2000{
    .DefaultSeparator = U"go",
    .BatchPattern = UR"re([\n\r]{1}[ \t]*(go)[ \t]*[-/\n\r]{1}|[\n\r]{1}[ \t]*(go)[ \t]*$)re",
    .RolePattern = UR"re(\bexec(ute)?\s+sp_addrole\s+)re",
    .SelectPattern = UR"re(^\s*select\s+(all\s+|distinct\s+)?(top\s+\d+(\s+percent\b)?(\s+with\s+ties)?)?\s*)re",
    .ProcedureResultSetListName = U"",
    .ConcatPattern = UR"re([^']{1}'{1}\s*\+{1}\s*'{1}[^']{1})re",
    .CoreExecPattern = UR"re(\s+exec(ute)?\s+)re",
    .DynamicSQLPattern =
        UR"re(\bexec(ute)?(\s*\(+|\s+sp_executesql\s+(@stmt\s*=\s*)?)+|\bexec(ute)?\s+@\w+\s*=\s*sp_executesql\s+(@stmt\s*=\s*)?)re",
    .EmbeddedSQLPattern = UR"re(\s+sp_executesql\s+)re",
    .FunctionListPattern = UR"re([\.\s](['\[]\s*)?\w+(\s*['\]])?\s*\.\s*(['\[]\s*)?\w+(['\]]\s*)?\s*\()re",
    .FunctionBatchTest = UR"re((\bcreate|\balter)\s+function\s+)re",
    .DomainBatchTest = UR"re(\bexec(ute)?\s+sp_addtype\s+)re",
    .SingleLineCommentPattern = UR"re([^-]--|^--)re",
    .RequiresLeadingParamAt = true,
    .RemoveSelfLinkedFunctions = false,
    .AllowProcedureAsTableView = false,
    .AllowFunctionAsTableView = true,
    .SupportsPrependedParameterDirection = false,
    .SupportsAppendedParameterDirection = true,
    .SupportsDottedOwnership = true,
    .AppendedOutputWord = U"output",
    // The end tag may follow blanks, line breaks or a "--" line comment. A
    // "\b" before it would need a word character right before the tag, so a
    // tag after a blank, a line break or "--" could never match.
    .BeforeBlockEndTag = UR"re((--)?\s*)re",
};

}  // namespace

TSQL2000::TSQL2000() : Dialect(kTSQL2000) {}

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

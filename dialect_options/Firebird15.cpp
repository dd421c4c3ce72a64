#include "dialect_options/Firebird15.h"

namespace kestrine {

namespace {

const DialectRules kFirebird15{
    .DefaultSeparator = U";",
    // A SET TERM line; the group is the new terminator. Terminators such as
    // "!!" or "^^" are longer than one character, so both the new
    // terminator and the one it replaces are runs of non-blanks.
    .BatchPattern =
        UR"re([\n\r]{1}[ \t]*set\s+term\s+(\S+)\s*\S+[ \t]*[-/\n\r]{1}|[\n\r]{1}[ \t]*set\s+term\s+(\S+)\s*\S+[ \t]*$)re",
    .RolePattern = UR"re(\bcreate\s+role\s+)re",
    .SelectPattern = UR"re(^\s*select\s+(first\s+\d+\s+)?(skip\s+\d+\s+)?(all\s+|distinct\s+)?\s*)re",
    .ProcedureResultSetListName = U"returns",
    .ConcatPattern = UR"re([^']{1}'{1}\s*\|{2}\s*'{1}[^']{1})re",
    .CoreExecPattern = UR"re(\bexecute\s+procedure\s+|\bexecute\s+statement\s+)re",
    .DynamicSQLPattern = UR"re(\bexecute\s+statement\s+)re",
    .EmbeddedSQLPattern = UR"re(\bexecute\s+statement\s+)re",
    .FunctionListPattern = UR"re(\s*(['\[]\s*)?\w+(['\]]\s*)?\s*\()re",
    .FunctionBatchTest = UR"re(\bdeclare\s+external\s+function\b)re",
    .DomainBatchTest = UR"re(\bcreate\s+domain\b)re",
    .SingleLineCommentPattern = U"",
    .RequiresLeadingParamAt = false,
    .RemoveSelfLinkedFunctions = true,
    .AllowProcedureAsTableView = true,
    .AllowFunctionAsTableView = false,
    .SupportsPrependedParameterDirection = false,
    .SupportsAppendedParameterDirection = true,
    .SupportsDottedOwnership = false,
    .AppendedOutputWord = U"out",
    // The end tag may follow blanks and line breaks.
    .BeforeBlockEndTag = UR"re(\s*)re",
};

}  // namespace

Firebird15::Firebird15() : Dialect(kFirebird15) {}

}  // namespace kestrine

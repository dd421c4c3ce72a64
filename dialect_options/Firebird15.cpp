#include "dialect_options/Firebird15.h"

#include "dialect_options/DirectionWord.h"

namespace kestrine {

Text Firebird15::DefaultSeparator() const { return U";"; }

// Terminators such as "!!" or "^^" are longer than one character, so both
// the new terminator and the one it replaces are runs of non-blanks.
Text Firebird15::BatchPattern() const {
  return UR"re([\n\r]{1}[ \t]*set\s+term\s+(\S+)\s*\S+[ \t]*[-/\n\r]{1}|[\n\r]{1}[ \t]*set\s+term\s+(\S+)\s*\S+[ \t]*$)re";
}

Text Firebird15::RolePattern() const { return UR"re(\bcreate\s+role\s+)re"; }

Text Firebird15::SelectPattern() const {
  return UR"re(^\s*select\s+(first\s+\d+\s+)?(skip\s+\d+\s+)?(all\s+|distinct\s+)?\s*)re";
}

Text Firebird15::ProcedureResultSetListName() const { return U"returns"; }

Text Firebird15::ConcatPattern() const { return UR"re([^']{1}'{1}\s*\|{2}\s*'{1}[^']{1})re"; }

Text Firebird15::CoreExecPattern() const { return UR"re(\bexecute\s+procedure\s+|\bexecute\s+statement\s+)re"; }

Text Firebird15::DynamicSQLPattern() const { return UR"re(\bexecute\s+statement\s+)re"; }

Text Firebird15::EmbeddedSQLPattern() const { return UR"re(\bexecute\s+statement\s+)re"; }

Text Firebird15::FunctionListPattern() const { return UR"re(\s*(['\[]\s*)?\w+(['\]]\s*)?\s*\()re"; }

Text Firebird15::FunctionBatchTest() const { return UR"re(\bdeclare\s+external\s+function\b)re"; }

Text Firebird15::DomainBatchTest() const { return UR"re(\bcreate\s+domain\b)re"; }

Text Firebird15::SingleLineCommentPattern() const { return {}; }

Text Firebird15::BuildBlockCommentComment(TextView strInput, TextView strTag) const {
  return Text(strTag) + UR"re(_BEGIN\s+)re" + Text(strInput) + UR"re(\s*)re" + Text(strTag) + UR"re(_END\b)re";
}

void Firebird15::TestPrependParameter(TextView strInput, bool& blnValidDirection, bool& blnIsOutput) const {
  blnValidDirection = false;
  blnIsOutput = false;
}

void Firebird15::TestAppendedParameter(TextView strInput, bool& blnValidDirection, bool& blnIsOutput) const {
  TestDirectionWord(strInput, U"out", blnValidDirection, blnIsOutput);
}

Text Firebird15::GetParameterDefault(TextView strInput, TextView strObjectName) const { return {}; }

Text Firebird15::GetParameterType(TextView strInput, TextView strObjectName) const { return {}; }

}  // namespace kestrine

#pragma once
// The rules of Firebird 1.5: statements end at the terminator in force,
// which SET TERM lines change; procedures name their result list after
// RETURNS, and an appended OUT marks an output parameter.
#include "dialect_options/IOptions.h"

namespace kestrine {

class Firebird15 : public IOptions {
 public:
  Firebird15() = default;

  Text DefaultSeparator() const override;
  // A SET TERM line; the group is the new terminator, of any length.
  Text BatchPattern() const override;
  Text RolePattern() const override;
  Text SelectPattern() const override;
  Text ProcedureResultSetListName() const override;
  Text ConcatPattern() const override;
  Text CoreExecPattern() const override;
  Text DynamicSQLPattern() const override;
  Text EmbeddedSQLPattern() const override;
  Text FunctionListPattern() const override;
  Text FunctionBatchTest() const override;
  Text DomainBatchTest() const override;
  Text SingleLineCommentPattern() const override;
  bool RequiresLeadingParamAt() const override { return false; }
  bool RemoveSelfLinkedFunctions() const override { return true; }
  bool AllowProcedureAsTableView() const override { return true; }
  bool AllowFunctionAsTableView() const override { return false; }
  bool SupportsPrependedParameterDirection() const override { return false; }
  bool SupportsAppendedParameterDirection() const override { return true; }
  bool SupportsDottedOwnership() const override { return false; }

  // The end tag may follow blanks and line breaks.
  Text BuildBlockCommentComment(TextView strInput, TextView strTag) const override;
  void TestPrependParameter(TextView strInput, bool& blnValidDirection, bool& blnIsOutput) const override;
  // "out" after the parameter.
  void TestAppendedParameter(TextView strInput, bool& blnValidDirection, bool& blnIsOutput) const override;
  Text GetParameterDefault(TextView strInput, TextView strObjectName) const override;
  Text GetParameterType(TextView strInput, TextView strObjectName) const override;
};

}  // namespace kestrine

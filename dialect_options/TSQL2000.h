#pragma once
// The rules of SQL Server 2000: "go" lines cut batches, parameters carry
// "@" and an appended OUTPUT, owners are dotted.
#include "dialect_options/IOptions.h"

namespace kestrine {

class TSQL2000 : public IOptions {
 public:
  TSQL2000() = default;

  Text DefaultSeparator() const override;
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
  bool RequiresLeadingParamAt() const override { return true; }
  bool RemoveSelfLinkedFunctions() const override { return false; }
  bool AllowProcedureAsTableView() const override { return false; }
  bool AllowFunctionAsTableView() const override { return true; }
  bool SupportsPrependedParameterDirection() const override { return false; }
  bool SupportsAppendedParameterDirection() const override { return true; }
  bool SupportsDottedOwnership() const override { return true; }

  // The end tag may follow blanks, line breaks or a "--" line comment.
  Text BuildBlockCommentComment(TextView strInput, TextView strTag) const override;
  void TestPrependParameter(TextView strInput, bool& blnValidDirection, bool& blnIsOutput) const override;
  // "output" after the parameter.
  void TestAppendedParameter(TextView strInput, bool& blnValidDirection, bool& blnIsOutput) const override;
  // The expression after the first "=" ("''" for an empty string literal
  // the scanner gives nothing for); empty without "=".
  Text GetParameterDefault(TextView strInput, TextView strObjectName) const override;
  // The trimmed text before the first "="; all of it without "=".
  Text GetParameterType(TextView strInput, TextView strObjectName) const override;
};

}  // namespace kestrine

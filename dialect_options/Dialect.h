#pragma once
// A dialect whose rules are data: its separator, patterns, capability flags,
// the word that marks an output parameter after its name and what may stand
// before a help-comment block's end tag. Each dialect of the library is one
// set of these rules; it overrides only the operations whose logic differs.
#include "dialect_options/IOptions.h"

namespace kestrine {

struct DialectRules {
  TextView DefaultSeparator;
  TextView BatchPattern;
  TextView RolePattern;
  TextView SelectPattern;
  TextView ProcedureResultSetListName;
  TextView ConcatPattern;
  TextView CoreExecPattern;
  TextView DynamicSQLPattern;
  TextView EmbeddedSQLPattern;
  TextView FunctionListPattern;
  TextView FunctionBatchTest;
  TextView DomainBatchTest;
  TextView SingleLineCommentPattern;
  bool RequiresLeadingParamAt = false;
  bool RemoveSelfLinkedFunctions = false;
  bool AllowProcedureAsTableView = false;
  bool AllowFunctionAsTableView = false;
  bool SupportsPrependedParameterDirection = false;
  bool SupportsAppendedParameterDirection = false;
  bool SupportsDottedOwnership = false;
  // The direction word after a parameter that makes it an output parameter.
  TextView AppendedOutputWord;
  // The pattern between a block's content and its end tag.
  TextView BeforeBlockEndTag;
};

class Dialect : public IOptions {
 public:
  Text DefaultSeparator() const override { return Text(rules_.DefaultSeparator); }
  Text BatchPattern() const override { return Text(rules_.BatchPattern); }
  Text RolePattern() const override { return Text(rules_.RolePattern); }
  Text SelectPattern() const override { return Text(rules_.SelectPattern); }
  Text ProcedureResultSetListName() const override { return Text(rules_.ProcedureResultSetListName); }
  Text ConcatPattern() const override { return Text(rules_.ConcatPattern); }
  Text CoreExecPattern() const override { return Text(rules_.CoreExecPattern); }
  Text DynamicSQLPattern() const override { return Text(rules_.DynamicSQLPattern); }
  Text EmbeddedSQLPattern() const override { return Text(rules_.EmbeddedSQLPattern); }
  Text FunctionListPattern() const override { return Text(rules_.FunctionListPattern); }
  Text FunctionBatchTest() const override { return Text(rules_.FunctionBatchTest); }
  Text DomainBatchTest() const override { return Text(rules_.DomainBatchTest); }
  Text SingleLineCommentPattern() const override { return Text(rules_.SingleLineCommentPattern); }
  bool RequiresLeadingParamAt() const override { return rules_.RequiresLeadingParamAt; }
  bool RemoveSelfLinkedFunctions() const override { return rules_.RemoveSelfLinkedFunctions; }
  bool AllowProcedureAsTableView() const override { return rules_.AllowProcedureAsTableView; }
  bool AllowFunctionAsTableView() const override { return rules_.AllowFunctionAsTableView; }
  bool SupportsPrependedParameterDirection() const override { return rules_.SupportsPrependedParameterDirection; }
  bool SupportsAppendedParameterDirection() const override { return rules_.SupportsAppendedParameterDirection; }
  bool SupportsDottedOwnership() const override { return rules_.SupportsDottedOwnership; }

  // The tag's "_BEGIN" and its content, then what may stand before the
  // end tag and the tag's "_END".
  Text BuildBlockCommentComment(TextView strInput, TextView strTag) const override;
  // No dialect of the library takes a direction word before a parameter.
  void TestPrependParameter(TextView strInput, bool& blnValidDirection, bool& blnIsOutput) const override;
  // The dialect's output word after the parameter.
  void TestAppendedParameter(TextView strInput, bool& blnValidDirection, bool& blnIsOutput) const override;

 protected:
  explicit Dialect(const DialectRules& rules) : rules_(rules) {}

 private:
  const DialectRules& rules_;
};

}  // namespace kestrine

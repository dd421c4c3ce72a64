#pragma once
// How SQL source of one dialect is recognised: its batch separator, the
// patterns that find batches, role definitions, select lists and the rest,
// capability flags and five operations on parameter declarations and
// help-comment blocks. The base answers empty or false for every member; a
// dialect overrides what it knows. Nobody creates the base itself: a client
// asks the factory for a dialect by its ProgID (see Kestrine.h).
#include "platform/Text.h"

namespace kestrine {

using platform::Text;
using platform::TextView;

class IOptions {
 public:
  virtual ~IOptions() = default;
  IOptions(const IOptions&) = delete;
  IOptions& operator=(const IOptions&) = delete;

  virtual Text DefaultSeparator() const { return {}; }
  virtual Text BatchPattern() const { return {}; }
  virtual Text RolePattern() const { return {}; }
  virtual Text SelectPattern() const { return {}; }
  virtual Text ProcedureResultSetListName() const { return {}; }
  virtual Text ConcatPattern() const { return {}; }
  virtual Text CoreExecPattern() const { return {}; }
  virtual Text DynamicSQLPattern() const { return {}; }
  virtual Text EmbeddedSQLPattern() const { return {}; }
  virtual Text FunctionListPattern() const { return {}; }
  virtual Text FunctionBatchTest() const { return {}; }
  virtual Text DomainBatchTest() const { return {}; }
  virtual Text SingleLineCommentPattern() const { return {}; }
  virtual bool RequiresLeadingParamAt() const { return false; }
  virtual bool RemoveSelfLinkedFunctions() const { return false; }
  virtual bool AllowProcedureAsTableView() const { return false; }
  virtual bool AllowFunctionAsTableView() const { return false; }
  virtual bool SupportsPrependedParameterDirection() const { return false; }
  virtual bool SupportsAppendedParameterDirection() const { return false; }
  virtual bool SupportsDottedOwnership() const { return false; }

  // A pattern that finds the help-comment block of the tag whose content
  // matches strInput (itself a pattern).
  virtual Text BuildBlockCommentComment(TextView strInput, TextView strTag) const { return {}; }
  // Whether a direction word before a parameter is valid and means output.
  virtual void TestPrependParameter(TextView strInput, bool& blnValidDirection, bool& blnIsOutput) const {}
  // The same for a direction word after a parameter.
  virtual void TestAppendedParameter(TextView strInput, bool& blnValidDirection, bool& blnIsOutput) const {}
  // The default value of a parameter declaration; strObjectName names the
  // object in log lines.
  virtual Text GetParameterDefault(TextView strInput, TextView strObjectName) const { return {}; }
  virtual Text GetParameterType(TextView strInput, TextView strObjectName) const { return {}; }

 protected:
  IOptions() = default;
};

}  // namespace kestrine

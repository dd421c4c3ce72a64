#pragma once
// One user defined function: scalar, inline or multi-statement
// table-valued (Transact-SQL), or a Firebird external function.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/model/DocumentedObject.h"
#include "engine/model/ErrorDetails.h"
#include "engine/model/LinkDetails.h"
#include "engine/model/ObjectTypes.h"
#include "engine/model/ParameterDetails.h"
#include "engine/model/Permissions.h"
#include "engine/model/ResultSets.h"
#include "engine/model/TableDetails.h"
#include "engine/model/ViewDetails.h"
#include "fendrake/Attributes.h"

namespace platform {
class XmlNode;
}

namespace fendrake {

// `FunctionType`; 0 until the header is read.
inline constexpr int32_t kFunctionScalar = 1;  // also every external function
inline constexpr int32_t kFunctionInlineTable = 2;
inline constexpr int32_t kFunctionMultiStatementTable = 3;

class FunctionDetail : public DocumentedObject {
 public:
  FunctionDetail() : DocumentedObject(kTypeFunction) {}

  int32_t FunctionType = 0;
  bool Transactional = false;
  bool UsesCursors = false;
  Text DataType;  // the return type; "TABLE" for both table-valued kinds
  bool Executes = false;
  Text ExternalMethod;  // Firebird: the entry point
  Text ExternalModule;  // Firebird: the library
  // From the collection; handed to the result sets the header parser builds.
  bool CaseSensitive = false;
  bool DynamicContent = false;
  bool Encrypted = false;
  // The generator's DefaultNull setting at parse time; handed to the
  // returned table.
  bool DefaultNull = false;

  // Lists are created empty on first read; a copy made by AddFunction shares them.
  ParameterDetailsPtr& ParameterDetails() { return EnsureCreated(parameterDetails_); }
  ErrorDetailsPtr& RaiseErrors() { return EnsureCreated(raiseErrors_); }
  // The result of an inline table-valued function.
  ResultSetsPtr& ResultSets() { return EnsureCreated(resultSets_); }
  // The returned table of a multi-statement function.
  TableDetailsPtr& TableDetails() { return EnsureCreated(tableDetails_); }
  // key = name run by the body, value = notes from ##EP tags. Holds
  // nothing until the parser hands its list over (external functions have
  // none).
  AttributesPtr& Execs() { return execs_; }
  LinkDetailsPtr& CalledProcedures() { return EnsureCreated(calledProcedures_); }
  LinkDetailsPtr& DataSourceIn() { return EnsureCreated(dataSourceIn_); }
  LinkDetailsPtr& DataSources() { return EnsureCreated(dataSources_); }
  LinkDetailsPtr& DataModifications() { return EnsureCreated(dataModifications_); }
  LinkDetailsPtr& DataModifiedBy() { return EnsureCreated(dataModifiedBy_); }
  PermissionsPtr& GrantPermissions() { return EnsureCreated(grantPermissions_); }
  PermissionsPtr& DenyPermissions() { return EnsureCreated(denyPermissions_); }
  LinkDetailsPtr& CalledFunctions() { return EnsureCreated(calledFunctions_); }
  LinkDetailsPtr& CallingProcedures() { return EnsureCreated(callingProcedures_); }
  LinkDetailsPtr& CallingTriggers() { return EnsureCreated(callingTriggers_); }
  LinkDetailsPtr& CallingGenerics() { return EnsureCreated(callingGenerics_); }
  LinkDetailsPtr& CallingFunctions() { return EnsureCreated(callingFunctions_); }
  LinkDetailsPtr& CallingViews() { return EnsureCreated(callingViews_); }
  TableDetailsPtr& TempTableDetails() { return EnsureCreated(tempTableDetails_); }
  ViewDetailsPtr& CTEDetails() { return EnsureCreated(cteDetails_); }
  LinkDetailsPtr& UsedByReports() { return EnsureCreated(usedByReports_); }
  LinkDetailsPtr& ReferencedSynonyms() { return EnsureCreated(referencedSynonyms_); }
  LinkDetailsPtr& DefinedSynonyms() { return EnsureCreated(definedSynonyms_); }

  HRefForm LinkForm() const override { return HRefForm::Plain; }

  // The returned table of a multi-statement function: stored under the
  // function's name and, being local to the function, given its page key
  // as suffix so that it never shares a page with a permanent table.
  std::shared_ptr<TableDetail> AddReturnedTable();

  // Applies the function's help tags (##EXCL, ##FND, ##EX, ##SA, ##II,
  // ##EP, ##RS or the returned table's constraint tags, ##FNPD).
  void AddHelp(TextView helpText);

  // The copy that AddFunction stores: the plain fields and shared lists it
  // carries; related objects and the XML source stay empty.
  static std::shared_ptr<FunctionDetail> CopyOf(FunctionDetail& from);

 protected:
  std::string_view ClassName() const override { return "FunctionDetail"; }
  void WriteOwnAttributes(const platform::XmlNode& element) const override;
  void WriteTrailingAttributes(const platform::XmlNode& element) const override;
  void WriteLists(const platform::XmlNode& element) const override;
  void WriteLaterLists(const platform::XmlNode& element) const override;

 private:
  // The result-set tags of an inline function, or the constraint tags of a
  // multi-statement function's returned table.
  void ApplyResultHelp(TextView helpText);

  ParameterDetailsPtr parameterDetails_;
  ErrorDetailsPtr raiseErrors_;
  ResultSetsPtr resultSets_;
  TableDetailsPtr tableDetails_;
  AttributesPtr execs_;
  LinkDetailsPtr calledProcedures_;
  LinkDetailsPtr dataSourceIn_;
  LinkDetailsPtr dataSources_;
  LinkDetailsPtr dataModifications_;
  LinkDetailsPtr dataModifiedBy_;
  PermissionsPtr grantPermissions_;
  PermissionsPtr denyPermissions_;
  LinkDetailsPtr calledFunctions_;
  LinkDetailsPtr callingProcedures_;
  LinkDetailsPtr callingTriggers_;
  LinkDetailsPtr callingGenerics_;
  LinkDetailsPtr callingFunctions_;
  LinkDetailsPtr callingViews_;
  TableDetailsPtr tempTableDetails_;
  ViewDetailsPtr cteDetails_;
  LinkDetailsPtr usedByReports_;
  LinkDetailsPtr referencedSynonyms_;
  LinkDetailsPtr definedSynonyms_;
};

using FunctionDetailPtr = std::shared_ptr<FunctionDetail>;

}  // namespace fendrake

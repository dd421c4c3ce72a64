#pragma once
// One user defined function: scalar, inline or multi-statement
// table-valued (Transact-SQL), or a Firebird external function.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/model/CodeObject.h"
#include "engine/model/ObjectTypes.h"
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

class FunctionDetail : public CodeObject {
 public:
  FunctionDetail() : CodeObject(kTypeFunction, ExecsList::HandedOver) {}

  int32_t FunctionType = 0;
  Text DataType;  // the return type; "TABLE" for both table-valued kinds
  Text ExternalMethod;  // Firebird: the entry point
  Text ExternalModule;  // Firebird: the library
  // From the collection; handed to the result sets the header parser builds.
  bool CaseSensitive = false;
  // The generator's DefaultNull setting at parse time; handed to the
  // returned table.
  bool DefaultNull = false;

  // The returned table of a multi-statement function (its temporary tables
  // are TempTableDetails). Created on first read; a copy shares it.
  TableDetailsPtr& TableDetails() { return EnsureCreated(tableDetails_); }

  HRefForm LinkForm() const override { return HRefForm::Plain; }

  // The returned table of a multi-statement function: stored under the
  // function's name and, being local to the function, given its page key
  // as suffix so that it never shares a page with a permanent table.
  std::shared_ptr<TableDetail> AddReturnedTable();

  // Applies the function's help tags (##EXCL, ##FND, ##EX, ##SA, ##II,
  // ##EP, ##RS or the returned table's constraint tags, ##FNPD).
  void AddHelp(TextView helpText);

  // The copy that AddFunction stores: the plain fields and shared lists it
  // carries, permissions included; related objects and the XML source stay
  // empty. The function's kind is kept: the page writers and XML read the
  // returned table or result from it.
  static std::shared_ptr<FunctionDetail> CopyOf(FunctionDetail& from);

 protected:
  std::string_view ClassName() const override { return "FunctionDetail"; }
  void CreateSharedLists() override;
  // Between "override" and "file": the kind, the return type and only the
  // two nature flags a function has.
  void WriteOwnAttributes(const platform::XmlNode& element) const override;
  void WriteTrailingAttributes(const platform::XmlNode& element) const override;
  void WriteLists(const platform::XmlNode& element) const override;
  void WriteLaterLists(const platform::XmlNode& element) const override;

 private:
  // The result-set tags of an inline function, or the constraint tags of a
  // multi-statement function's returned table.
  void ApplyResultHelp(TextView helpText);

  TableDetailsPtr tableDetails_;
};

using FunctionDetailPtr = std::shared_ptr<FunctionDetail>;

}  // namespace fendrake

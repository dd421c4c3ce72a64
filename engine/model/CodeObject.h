#pragma once
// What the kinds defined by SQL code share: procedures and generic
// batches, functions, views and CTEs, triggers, reports and their queries.
// The statement analysis sets the same nature flags on each and fills the
// same lists (result sets, executed names, raised errors, called procedures
// and functions, data read and changed, temporary tables, CTEs, synonyms in
// use); the run's linking fills the lists of the used side (callers, the
// objects that read or change it, reports, synonyms) and the permissions.
// They are copied by one rule and write their flags and lists into XML
// through the same writers, each kind in its own order.
//
// A kind keeps a list here even when its pages do not show it (a trigger's
// result sets, a view's callers): an unfilled list stays absent or empty
// and writes nothing.
#include <cstdint>
#include <memory>

#include "engine/model/DocumentedObject.h"
#include "engine/model/ErrorDetails.h"
#include "engine/model/LazyBlock.h"
#include "engine/model/LinkDetails.h"
#include "engine/model/ParameterDetails.h"
#include "engine/model/Permissions.h"
#include "engine/model/ResultSets.h"
#include "engine/model/TableDetails.h"
#include "fendrake/Attributes.h"

namespace fendrake {

class ViewDetails;
using ViewDetailsPtr = std::shared_ptr<ViewDetails>;

// Functions and triggers hold no list of executed names until their parser
// hands one over (an external function never gets one); the other kinds
// create theirs on first read.
enum class ExecsList { CreatedOnRead, HandedOver };

// Whether a copy keeps the permissions of the object it copies (functions) or
// starts without any.
enum class CopiedPermissions { Shared, Dropped };

class CodeObject : public DocumentedObject {
 public:
  explicit CodeObject(int32_t objectType = 0, ExecsList execs = ExecsList::CreatedOnRead)
      : DocumentedObject(objectType), execsCreatedOnRead_(execs == ExecsList::CreatedOnRead) {}

  // What the analysis found the code to do.
  bool Transactional = false;
  bool ChangesData = false;
  bool UsesCursors = false;
  bool Executes = false;
  bool UsesTempTables = false;
  bool DynamicContent = false;
  bool Encrypted = false;

  // Lists are created empty on first read (Execs: see ExecsList); assigning
  // one stores the list itself, so an object and the parser's working
  // state may share it.
  ResultSetsPtr& ResultSets() { return EnsureCreated(resultSets_); }
  // key = name the code runs, value = its notes
  AttributesPtr& Execs();
  // Without creating it.
  const AttributesPtr& ExecsIfAny() const { return rare_.MemberIfAny(&RareLists::Execs); }
  // The same for the lists the run's linking reads of every object.
  const ErrorDetailsPtr& RaiseErrorsIfAny() const { return rare_.MemberIfAny(&RareLists::RaiseErrors); }
  const LinkDetailsPtr& CalledFunctionsIfAny() const { return rare_.MemberIfAny(&RareLists::CalledFunctions); }
  const LinkDetailsPtr& DataSourcesIfAny() const { return dataSources_; }
  const LinkDetailsPtr& DataModificationsIfAny() const { return rare_.MemberIfAny(&RareLists::DataModifications); }
  const TableDetailsPtr& TempTableDetailsIfAny() const { return rare_.MemberIfAny(&RareLists::TempTableDetails); }
  const ViewDetailsPtr& CTEDetailsIfAny() const { return rare_.MemberIfAny(&RareLists::CTEDetails); }
  ErrorDetailsPtr& RaiseErrors() { return EnsureCreated(rare_.Get().RaiseErrors); }
  ParameterDetailsPtr& ParameterDetails() { return EnsureCreated(parameterDetails_); }
  LinkDetailsPtr& CalledProcedures() { return EnsureCreated(rare_.Get().CalledProcedures); }
  LinkDetailsPtr& CalledFunctions() { return EnsureCreated(rare_.Get().CalledFunctions); }
  LinkDetailsPtr& DataSources() { return EnsureCreated(dataSources_); }
  LinkDetailsPtr& DataModifications() { return EnsureCreated(rare_.Get().DataModifications); }
  // The temporary tables and table variables of the code.
  TableDetailsPtr& TempTableDetails() { return EnsureCreated(rare_.Get().TempTableDetails); }
  ViewDetailsPtr& CTEDetails();
  LinkDetailsPtr& ReferencedSynonyms() { return EnsureCreated(rare_.Get().ReferencedSynonyms); }

  // Filled by the run's linking, on the used side.
  PermissionsPtr& GrantPermissions() { return EnsureCreated(used_.Get().GrantPermissions); }
  PermissionsPtr& DenyPermissions() { return EnsureCreated(used_.Get().DenyPermissions); }
  LinkDetailsPtr& DataSourceIn() { return EnsureCreated(used_.Get().DataSourceIn); }
  LinkDetailsPtr& DataModifiedBy() { return EnsureCreated(used_.Get().DataModifiedBy); }
  LinkDetailsPtr& UsedByReports() { return EnsureCreated(used_.Get().UsedByReports); }
  LinkDetailsPtr& DefinedSynonyms() { return EnsureCreated(used_.Get().DefinedSynonyms); }
  // The callers of a procedure or function, by the caller's kind.
  LinkDetailsPtr& CallingProcedures() { return EnsureCreated(used_.Get().CallingProcedures); }
  LinkDetailsPtr& CallingTriggers() { return EnsureCreated(used_.Get().CallingTriggers); }
  LinkDetailsPtr& CallingGenerics() { return EnsureCreated(used_.Get().CallingGenerics); }
  LinkDetailsPtr& CallingFunctions() { return EnsureCreated(used_.Get().CallingFunctions); }
  LinkDetailsPtr& CallingViews() { return EnsureCreated(used_.Get().CallingViews); }

  // Lets go of the lists that are empty and held by this object alone, once
  // its page is written: a read creates them, so a large project would
  // otherwise keep a dozen empty lists per object. A list the object's
  // parser hands over (Execs of functions and triggers) stays.
  virtual void ReleaseEmptyLists();
  // Once the pages are written: the source HTML of the object and of its
  // temporary tables and CTEs.
  void SettleWrittenSources(WrittenSource fate);
  // Once the pages are written and no XML document follows: the lists that
  // only the object's own pages show go (what the analysis found in its
  // code: parameters, raised errors, calls, data read and changed, local
  // objects, result sets). Its name and page stay for the contents, the
  // index and the links of other pages, and so does its used side; of its
  // result sets only whether there are any stays (a page that reads from a
  // procedure links it only when it returns rows).
  virtual void ReleaseOwnPageLists();
  // Whether the code returns rows: it has result sets, or had them when its
  // page's lists were let go.
  bool ReturnsRows() const { return returnedRows_ || (resultSets_ && resultSets_->Count() > 0); }

 protected:
  CodeObject(const CodeObject&) = default;
  CodeObject& operator=(const CodeObject&) = default;

  // The copy rule of the kinds' Add... operations: plain fields by value,
  // every list shared with the original (each is read first, so that both
  // go on seeing one list), related objects and the XML source empty.
  template <class Detail>
  static std::shared_ptr<Detail> SharingCopy(Detail& from, CopiedPermissions permissions) {
    static_cast<CodeObject&>(from).CreateSharedLists();
    auto copy = std::make_shared<Detail>(from);
    static_cast<CodeObject&>(*copy).DropPageState(permissions);
    return copy;
  }
  // The same for a kind that cannot be copied whole (a report holds its
  // queries): takes this part of from into this object.
  void TakeSharingCopyOf(CodeObject& from, CopiedPermissions permissions);
  // Creates every list so that a copy shares it; a kind with lists of its
  // own creates those too.
  virtual void CreateSharedLists();

  // "override" (when the kind writes it), "ModifiesData", "transactional",
  // "cursors", "ExecutesProcedures", "UsesTempTables".
  void WriteOwnAttributes(const XmlNode& element) const override;
  // "DynamicContent", then "Encrypted" when the kind writes it.
  void WriteTrailingAttributes(const XmlNode& element) const override;
  // A procedure writes "override" and "Encrypted", a generic batch neither;
  // a view writes "override", a CTE not.
  virtual bool WritesOverride() const { return true; }
  virtual bool WritesEncrypted() const { return true; }
  // "ModifiesData", "transactional", "cursors", "ExecutesProcedures",
  // "UsesTempTables".
  void WriteNatureAttributes(const XmlNode& element) const;

  // The list elements in the groups every kind writes together; each list
  // only when it has members.
  // "DataSourceIn", "ModifiedBy".
  void WriteUserLists(const XmlNode& element) const;
  // "DataSourcesFor", "ModifiesDataIn".
  void WriteDataLists(const XmlNode& element) const;
  // "DenyPermissions", "GrantPermissions".
  void WritePermissionLists(const XmlNode& element) const;
  // "TemporaryTables", "CTEs", "ReferencedSynonyms".
  void WriteLocalLists(const XmlNode& element) const;
  // "DefinedSynonyms", "UsedInReports".
  void WriteDefinedByLists(const XmlNode& element) const;
  // Without creating the list: the writers of the kinds read these.
  const ParameterDetailsPtr& ParameterDetailsIfAny() const { return parameterDetails_; }
  const ResultSetsPtr& ResultSetsIfAny() const { return resultSets_; }
  const LinkDetailsPtr& CalledProceduresIfAny() const { return rare_.MemberIfAny(&RareLists::CalledProcedures); }
  const LinkDetailsPtr& CallingProceduresIfAny() const { return used_.MemberIfAny(&UsedSideLists::CallingProcedures); }
  const LinkDetailsPtr& CallingTriggersIfAny() const { return used_.MemberIfAny(&UsedSideLists::CallingTriggers); }
  const LinkDetailsPtr& CallingGenericsIfAny() const { return used_.MemberIfAny(&UsedSideLists::CallingGenerics); }
  const LinkDetailsPtr& CallingFunctionsIfAny() const { return used_.MemberIfAny(&UsedSideLists::CallingFunctions); }
  const LinkDetailsPtr& CallingViewsIfAny() const { return used_.MemberIfAny(&UsedSideLists::CallingViews); }

 private:
  // The lists of what the code itself does that most objects leave empty
  // (a small procedure runs, raises and calls nothing and has no local
  // objects): they live apart until the first is read, and the block goes
  // again once each is let go.
  struct RareLists {
    AttributesPtr Execs;
    ErrorDetailsPtr RaiseErrors;
    LinkDetailsPtr CalledProcedures;
    LinkDetailsPtr CalledFunctions;
    LinkDetailsPtr DataModifications;
    TableDetailsPtr TempTableDetails;
    ViewDetailsPtr CTEDetails;
    LinkDetailsPtr ReferencedSynonyms;
  };

  // The lists the run's linking fills, on the used side: most objects are
  // used by nothing, so they live apart until the first is read.
  struct UsedSideLists {
    PermissionsPtr GrantPermissions;
    PermissionsPtr DenyPermissions;
    LinkDetailsPtr DataSourceIn;
    LinkDetailsPtr DataModifiedBy;
    LinkDetailsPtr UsedByReports;
    LinkDetailsPtr DefinedSynonyms;
    LinkDetailsPtr CallingProcedures;
    LinkDetailsPtr CallingTriggers;
    LinkDetailsPtr CallingGenerics;
    LinkDetailsPtr CallingFunctions;
    LinkDetailsPtr CallingViews;
  };

  void DropPageState(CopiedPermissions permissions);

  bool execsCreatedOnRead_ = true;
  // Set when the result sets are let go with the page's lists.
  bool returnedRows_ = false;
  ResultSetsPtr resultSets_;
  ParameterDetailsPtr parameterDetails_;
  LinkDetailsPtr dataSources_;
  LazyBlock<RareLists> rare_;
  LazyBlock<UsedSideLists> used_;
};

using CodeObjectPtr = std::shared_ptr<CodeObject>;

}  // namespace fendrake

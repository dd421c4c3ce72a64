/*
 * Gives page writers one place to get captions and formatters from. Page captions are kept in the
 * object itself, while the UsedIn, Calling and similar getters read the shared captions that
 * several formatters use as well. Load is the way a language file changes either kind, and it also
 * passes sections on to the formatter objects.
 */
#pragma once
// The formatter's root object: captions of whole pages, the shared captions,
// the fourteen formatter objects, and the language-file sections that replace
// their captions.
#include <memory>
#include <span>

#include "formatter/CaptionTable.h"
#include "formatter/Column.h"
#include "formatter/Constraint.h"
#include "formatter/Error.h"
#include "formatter/Index.h"
#include "formatter/LanguageSink.h"
#include "formatter/Link.h"
#include "formatter/Message.h"
#include "formatter/Parameter.h"
#include "formatter/Permission.h"
#include "formatter/Properties.h"
#include "formatter/RDL.h"
#include "formatter/ResultSet.h"
#include "formatter/Role.h"
#include "formatter/SharedCaptions.h"
#include "formatter/Trigger.h"
#include "formatter/TypeName.h"

namespace vossary {

class General : public LanguageSink {
 public:
  // Creating a General never resets the shared captions: another General (a
  // second generator of the same engine context) may have loaded them.
  explicit General(SharedCaptionsPtr shared = nullptr);
  // Virtual through LanguageSink, so deleting through that base also releases the formatter
  // objects held below.
  ~General() override;
  // With copying deleted and no move declared, a General stays one object. References returned by
  // the formatter accessors therefore belong to one owner and end with it.
  General(const General&) = delete;
  General& operator=(const General&) = delete;

  // Applies one language-file section; the name is compared without regard
  // to case, and an unknown name changes nothing.
  void Load(const CaptionList& section, const platform::Text& sectionName) override;

  // A reference to the pointer itself: copy it to share the captions with another General or to
  // keep them beyond this one's life.
  const SharedCaptionsPtr& Shared() const { return shared_; }

  // The caption getters return copies, so text taken before a Load keeps the old caption; load the
  // language sections first.
  Text Categorization() const { return captions_.Categorization; }
  Text LinkName() const { return captions_.LinkName; }
  Text BookmarkTitle() const { return captions_.BookmarkTitle; }
  Text PrintTitle() const { return captions_.PrintTitle; }
  Text Synchronize() const { return captions_.Synchronize; }
  Text ToCContents() const { return captions_.ToCContents; }
  Text ToCContentsTitle() const { return captions_.ToCContentsTitle; }
  Text ToCIndex() const { return captions_.ToCIndex; }
  Text ToCIndexTitle() const { return captions_.ToCIndexTitle; }
  Text DefinedSynonyms() const { return captions_.DefinedSynonyms; }
  Text CompiledOn() const { return captions_.CompiledOn; }

  // The formatter objects, each created at its first use and kept.
  vossary::Column& Column();
  // The vossary:: prefix is needed because inside this class the accessor of the same name hides
  // the type.
  vossary::Constraint& Constraint();
  vossary::Error& Error();
  vossary::Index& Index();
  vossary::Link& Link();
  vossary::Message& Message();
  vossary::Parameter& Parameter();
  vossary::Permission& Permission();
  vossary::Properties& Properties();
  vossary::RDL& RDL();
  vossary::ResultSet& ResultSet();
  vossary::Trigger& Trigger();
  vossary::Role& Role();
  vossary::TypeName& TypeName();

  // Wraps the shared caption in label markup and adds a line break, unlike the UsedIn getters,
  // which add only a blank.
  Text OverrideMessage() const;
  // Each is a blank followed by the caption.
  Text UsedInReport() const { return U" " + shared_->UsedInReport; }
  Text UsedInView() const { return U" " + shared_->UsedInView; }
  Text UsedInProcedure() const { return U" " + shared_->UsedInProcedure; }
  Text UsedInFunction() const { return U" " + shared_->UsedInFunction; }
  Text UsedInTrigger() const { return U" " + shared_->UsedInTrigger; }

  // Down to Syntax, the shared captions are returned as they are, with no leading blank. They are
  // read at the moment of the call, so a general section loaded through another General with the
  // same shared captions shows up here too.
  Text CalledProcedures() const { return shared_->CalledProcedures; }
  Text CalledFunctions() const { return shared_->CalledFunctions; }
  Text CallingProcedures() const { return shared_->CallingProcedures; }
  Text CallingReports() const { return shared_->CallingReports; }
  Text CallingFunctions() const { return shared_->CallingFunctions; }
  Text CallingTriggers() const { return shared_->CallingTriggers; }
  Text CallingViews() const { return shared_->CallingViews; }
  Text CallingGenerics() const { return shared_->CallingGenerics; }
  Text DataSourceActivity() const { return shared_->DataSourceActivity; }
  Text Modifies() const { return shared_->Modifies; }
  Text Accesses() const { return shared_->Accesses; }
  Text Modifications() const { return shared_->Modifications; }
  Text PermissionsDenied() const { return shared_->PermissionsDenied; }
  Text PermissionsGranted() const { return shared_->PermissionsGranted; }
  Text AccessedBy() const { return shared_->AccessedBy; }
  Text ModifiedBy() const { return shared_->ModifiedBy; }
  Text ReferringFunctions() const { return shared_->ReferringFunctions; }
  Text ReferringProcedures() const { return shared_->ReferringProcedures; }
  Text ReferringTables() const { return shared_->ReferringTables; }
  Text ReferringViews() const { return shared_->ReferringViews; }
  Text SourceCode() const { return shared_->SourceCode; }
  Text SummaryListing() const { return shared_->SummaryListing; }
  Text OnFunction() const { return shared_->OnFunction; }
  Text OnObject() const { return shared_->OnObject; }
  Text OnProcedure() const { return shared_->OnProcedure; }
  Text OnTable() const { return shared_->OnTable; }
  Text OnView() const { return shared_->OnView; }
  Text LinkedTables() const { return shared_->LinkedTables; }
  Text ReturnValues() const { return shared_->ReturnValues; }
  Text Value() const { return shared_->Value; }
  Text Syntax() const { return shared_->Syntax; }

  // Label and value only, with no paragraph around them, so the result can stand inside a line.
  Text ObjectTypeString(TextView objectType) const;
  // Wraps label and location in a p element, so the result forms a paragraph of its own.
  Text SourceLocation(TextView sourceLocation) const;

  // A new member needs an entry in CaptionEntries too, since resetting and loading both work from
  // that table.
  struct Captions {
    Text ObjectType, SourceLocated, CompiledOn, DefinedSynonyms, ToCContents, ToCContentsTitle,
        ToCIndex, ToCIndexTitle, BookmarkTitle, PrintTitle, Synchronize, LinkName, Categorization;
  };

 private:
  static std::span<const CaptionEntry<Captions>> CaptionEntries();
  // Reached through Load for the general section; it updates the shared captions first and then
  // this object's own.
  void LoadGeneral(const CaptionList& section);
  // Fills an empty slot and returns its object. The definition sits in the source file beside the
  // accessors that use it, so a new use belongs there too.
  template <class Formatter>
  Formatter& Lazy(std::unique_ptr<Formatter>& slot);

  // Passed to the formatters whose constructor takes it, so a general section reaches them without
  // a call to each one.
  SharedCaptionsPtr shared_;
  Captions captions_;
  // Each slot is empty until its accessor is first called, by a page writer or by Load. The slots
  // are declared after shared_, so the formatters are destroyed before this object gives up its
  // hold on the shared captions.
  std::unique_ptr<vossary::Column> column_;
  std::unique_ptr<vossary::Constraint> constraint_;
  std::unique_ptr<vossary::Error> error_;
  std::unique_ptr<vossary::Index> index_;
  std::unique_ptr<vossary::Link> link_;
  std::unique_ptr<vossary::Message> message_;
  std::unique_ptr<vossary::Parameter> parameter_;
  std::unique_ptr<vossary::Permission> permission_;
  std::unique_ptr<vossary::Properties> properties_;
  std::unique_ptr<vossary::RDL> rdl_;
  std::unique_ptr<vossary::ResultSet> resultSet_;
  std::unique_ptr<vossary::Trigger> trigger_;
  std::unique_ptr<vossary::Role> role_;
  std::unique_ptr<vossary::TypeName> typeName_;
};

}  // namespace vossary

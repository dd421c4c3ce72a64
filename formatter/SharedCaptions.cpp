/*
 * Supplies the wording that several formatters have in common, from one table of keys, default
 * texts and target fields. Construction and ResetToDefaults write the defaults, and Load overlays
 * a caption section on the current texts. A formatter created without a set receives the one
 * process-wide object through OrProcessDefault, so loading into that object changes the output of
 * the formatters that hold it.
 */
#include "formatter/SharedCaptions.h"

#include "formatter/CaptionTable.h"

namespace vossary {
namespace {

using S = SharedCaptions;

// The key is what a caption section has to use, and it can differ from the field name: "Called by
// reports" fills CallingReports. The default can differ from the key as well: "used in view" has a
// text that ends in a colon and a space. A new field needs an entry here, or it has neither key
// nor default.
constexpr CaptionEntry<S> kShared[] = {
    {U"Description", U"Description", &S::Description},
    {U"Yes", U"Yes", &S::Yes},
    {U"No", U"No", &S::No},
    {U"Data Source Activity", U"Data Source Activity", &S::DataSourceActivity},
    {U"Modifies", U"Modifies", &S::Modifies},
    {U"Accesses", U"Accesses", &S::Accesses},
    {U"Modifications", U"Modifications", &S::Modifications},
    {U"Called procedures", U"Called procedures", &S::CalledProcedures},
    {U"Called functions", U"Called functions", &S::CalledFunctions},
    {U"Calling functions", U"Calling functions", &S::CallingFunctions},
    {U"Calling procedures", U"Calling procedures", &S::CallingProcedures},
    {U"Calling triggers", U"Calling triggers", &S::CallingTriggers},
    {U"Calling views", U"Calling views", &S::CallingViews},
    {U"Calling generic batches", U"Calling generic batches", &S::CallingGenerics},
    {U"Called by reports", U"Called by reports", &S::CallingReports},
    {U"Referring functions", U"Referring functions", &S::ReferringFunctions},
    {U"Referring procedures", U"Referring procedures", &S::ReferringProcedures},
    {U"Referring tables", U"Referring tables", &S::ReferringTables},
    {U"Referring views", U"Referring views", &S::ReferringViews},
    {U"Permissions denied", U"Permissions denied", &S::PermissionsDenied},
    {U"Permissions granted", U"Permissions granted", &S::PermissionsGranted},
    {U"Accessed by", U"Accessed by", &S::AccessedBy},
    {U"Modified by", U"Modified by", &S::ModifiedBy},
    {U"Override Message",
     U"Note: Documentation was produced using overrides.  Actual SQL may or may not match this "
     U"documentation.",
     &S::OverrideMessage},
    {U"used in view", U"used in view: ", &S::UsedInView},
    {U"used in trigger", U"used in trigger: ", &S::UsedInTrigger},
    {U"used in procedure", U"used in procedure: ", &S::UsedInProcedure},
    {U"used in function", U"used in function: ", &S::UsedInFunction},
    {U"used in report", U"", &S::UsedInReport},
    {U"On function", U"On function:", &S::OnFunction},
    {U"On object", U"On object:", &S::OnObject},
    {U"On procedure", U"On procedure:", &S::OnProcedure},
    {U"On table", U"On table:", &S::OnTable},
    {U"On view", U"On view:", &S::OnView},
    {U"Linked tables", U"Linked tables", &S::LinkedTables},
    {U"Source code", U"Source code", &S::SourceCode},
    {U"Summary listing", U"Summary listing", &S::SummaryListing},
    {U"Return values", U"Return values", &S::ReturnValues},
    {U"Value", U"Value", &S::Value},
    {U"Default value", U"Default value", &S::DefaultValue},
    {U"Syntax", U"Syntax", &S::Syntax},
};

}  // namespace

SharedCaptions::SharedCaptions() { ResetToDefaults(); }

// S is spelled out because kShared is a plain array, from which a span parameter cannot deduce its
// element type.
void SharedCaptions::ResetToDefaults() { ResetCaptions<S>(*this, kShared); }

void SharedCaptions::Load(const CaptionList& section) { LoadCaptionTable<S>(*this, section, kShared); }

std::shared_ptr<SharedCaptions> SharedCaptions::ProcessDefault() {
  // Created on the first call and kept for the rest of the process. C++ makes this initialisation
  // thread-safe, but that does not cover later changes to the captions.
  static const std::shared_ptr<SharedCaptions> captions = std::make_shared<SharedCaptions>();
  return captions;
}

SharedCaptionsPtr OrProcessDefault(SharedCaptionsPtr captions) {
  // A given set is passed on by moving the caller's pointer; null selects the process-wide set, so
  // the result is not null.
  return captions ? std::move(captions) : SharedCaptions::ProcessDefault();
}

}  // namespace vossary

#pragma once
// Captions that several formatters and every General of a process read
// (column headers, yes/no cells, cross-reference titles). They live in one
// shared object so that the engine context can own them: a second General
// created with the same object keeps the captions the first one loaded.
#include <memory>

#include "formatter/CaptionList.h"

namespace vossary {

struct SharedCaptions {
  Text Description;
  Text Yes;
  Text No;
  Text DataSourceActivity;
  Text Modifies;
  Text Accesses;
  Text Modifications;
  Text CalledProcedures;
  Text CalledFunctions;
  Text CallingFunctions;
  Text CallingProcedures;
  Text CallingTriggers;
  Text CallingViews;
  Text CallingGenerics;
  Text CallingReports;
  Text ReferringFunctions;
  Text ReferringProcedures;
  Text ReferringTables;
  Text ReferringViews;
  Text PermissionsDenied;
  Text PermissionsGranted;
  Text AccessedBy;
  Text ModifiedBy;
  Text OverrideMessage;
  Text UsedInView;
  Text UsedInTrigger;
  Text UsedInProcedure;
  Text UsedInFunction;
  Text UsedInReport;
  Text OnFunction;
  Text OnObject;
  Text OnProcedure;
  Text OnTable;
  Text OnView;
  Text LinkedTables;
  Text SourceCode;
  Text SummaryListing;
  Text ReturnValues;
  Text Value;
  Text DefaultValue;
  Text Syntax;

  SharedCaptions();
  void ResetToDefaults();
  // Takes the shared captions of a "general" section; blank values keep the
  // current text.
  void Load(const CaptionList& section);

  // The set used when nobody hands one in (tests and one-generator hosts).
  static std::shared_ptr<SharedCaptions> ProcessDefault();
};

using SharedCaptionsPtr = std::shared_ptr<SharedCaptions>;

// The given set, or the process default when none was given.
SharedCaptionsPtr OrProcessDefault(SharedCaptionsPtr captions);

}  // namespace vossary

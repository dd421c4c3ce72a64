/*
 * Registers the object-type and ignore-DROP frames, with their check boxes, through the Designer.
 */
#include "desktop/options/SettingControls.h"

namespace desktop::options {

// Each frame is put on the page before the boxes that name it as their parent. The indices caption
// serves both frames, so the two index boxes read alike. User types, security roles, generic
// batches and RDL have no box in the DROP frame.
void SettingControls::PutObjectFrames(Designer& d, form::Control* page, const Text& indices, const Text& dropFrame) {
  d.Put(frmObjects, page, U"SQL objects to include");
  d.Put(chkProcs, &frmObjects, U"Stored procedures");
  d.Put(chkTables, &frmObjects, U"Tables");
  d.Put(chkTriggers, &frmObjects, U"Triggers");
  d.Put(chkViews, &frmObjects, U"Data views");
  d.Put(chkIndicies, &frmObjects, indices);
  d.Put(chkFunctions, &frmObjects, U"Functions");
  d.Put(chkUDT, &frmObjects, U"User defined types");
  d.Put(chkSecurity, &frmObjects, U"Security roles");
  d.Put(chkGeneric, &frmObjects, U"Generic batches");
  d.Put(chkParseRDL, &frmObjects, U"Reporting Services RDL");
  d.Put(frmIgnoreDrop, page, dropFrame);
  d.Put(chkDropProcs, &frmIgnoreDrop, U"Stored procedures");
  d.Put(chkDropTables, &frmIgnoreDrop, U"Tables");
  d.Put(chkDropTriggers, &frmIgnoreDrop, U"Triggers");
  d.Put(chkDropView, &frmIgnoreDrop, U"Data Views");
  d.Put(chkDropIndices, &frmIgnoreDrop, indices);
  d.Put(chkDropFunction, &frmIgnoreDrop, U"Functions");
}

}  // namespace desktop::options

/*
 * Fills, writes and copies one data-set query of a report. Report items go into a list created on
 * first use, and help tags from the query's comments are spread over its parameters, result sets
 * and executed procedures. The query's key joined with its report's key names its local objects.
 */
#include "engine/model/ReportQueryDetail.h"

#include "engine/model/ObjectHelp.h"
#include "engine/model/ParseResultSetHelpTag.h"
#include "engine/model/XMLPartWriter.h"
#include "engine/support/HelpComments.h"
#include "engine/support/modErrorHandler.h"

namespace fendrake {

// Const but still able to create the list, as the pointer is mutable: ReportItems() can then
// return a reference even for a query that has no items.
const std::shared_ptr<ReportItemList>& ReportQueryDetail::EnsureItems() const {
  if (!reportItems_) reportItems_ = std::make_shared<ReportItemList>();
  return reportItems_;
}

ReportItemPtr ReportQueryDetail::AddReportItem(TextView typeName, TextView caption, TextView name) {
  return Guarded("ReportQueryDetail", "AddReportItem", [&] {
    auto item = std::make_shared<ReportItem>();
    item->Caption = Text(caption);
    item->Name = Text(name);
    // An unknown element name gives kind 0, and the item is added all the same.
    item->ItemType = ReportItemType(typeName);
    EnsureItems()->push_back(item);
    return item;
  });
}

namespace {
constexpr int32_t kParameterHelpLength = 1000000;
}  // namespace

void ReportQueryDetail::AddHelp(TextView helpText) {
  Guarded("ReportQueryDetail", "AddHelp", [&] {
    // Exclude is set but not cleared here, so help text without the tag leaves an earlier
    // exclusion standing.
    if (IsExcludedByHelp(helpText, Name)) Exclude = true;
    Attributes entries;
    // Set before the parse fills the list, because block texts can be far longer than an ordinary
    // list value.
    entries.SetAttributeLength(kParameterHelpLength);
    ParseAttributedHelpTag(U"##PD\\b", helpText, entries, true, U"##PD_BEGIN\\s+(\\b\\S+\\b\\s*)*\\^\\^\\s*",
                           U"##PD_END", true);
    // ProcDetail passes its Override flag in this place; a query passes false, here and in the two
    // calls below.
    ParameterDetails()->AddHelp(entries, false);
    ParseResultSetHelpTag(helpText, *ResultSets(), false);
    // Notes only for procedures the query runs.
    ApplyExecutedProcedureHelp(helpText, *Execs(), false);
  });
}

Text ReportQueryDetail::LocalObjectSuffix() const {
  // With query key "2" and report key "7" the joined key is "2_7"; with no report key it stays
  // "2".
  Text key = IndexKeyString();
  if (!ReportIndexKeyString.empty()) key += U"_" + ReportIndexKeyString;
  return OwnerSuffix(key);
}

// Reads the lists through their IfAny forms, so a list that was not created stays so. An empty
// source is left out, an empty description is not.
void ReportQueryDetail::AsXML(const XmlNode& element) const {
  using platform::T;
  Guarded("ReportQueryDetail", "AsXML", [&] {
    element.setAttribute(T("name"), Name);
    WriteNatureAttributes(element);
    element.setAttribute(T("ObjectType"), platform::ToText(ObjectType));
    element.setAttribute(T("IndexKey"), IndexKeyString());
    element.setAttribute(T("DynamicContent"), XMLBoolean(DynamicContent));
    element.setAttribute(T("CommandType"), platform::ToText(CommandType));
    if (!XMLSource.empty()) AddHeldTextElement(element, T("Source"), XMLSource);
    AddElement(element, T("Description"), Description);
    WriteList(element, "Parameters", ParameterDetailsIfAny());
    WriteList(element, "Errors", RaiseErrorsIfAny());
    WriteList(element, "ResultSets", ResultSetsIfAny());
    WriteList(element, "CalledProcedures", CalledProceduresIfAny());
    WriteDataLists(element);
    WriteList(element, "CalledFunctions", CalledFunctionsIfAny());
    WriteLocalLists(element);
  });
}

// The item list must exist before a copy takes its pointer, or query and copy would each grow a
// separate list.
void ReportQueryDetail::CreateSharedLists() {
  CodeObject::CreateSharedLists();
  EnsureItems();
}

std::shared_ptr<ReportQueryDetail> ReportQueryDetail::CopyOf(ReportQueryDetail& from) {
  return SharingCopy(from, CopiedPermissions::Dropped);
}

}  // namespace fendrake

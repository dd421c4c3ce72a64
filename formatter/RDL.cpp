/*
 * Produces the HTML fragments of a report page, with headings and item type names taken from
 * replaceable captions. Header gives a complete block for one data set. The item table comes in
 * pieces that must be joined in order: ItemHeader opens it, ItemRow appends one row per report
 * item and ItemFooter closes it. SectionHeader and SectionFooter bracket content that the caller
 * writes into a single cell.
 */
#include "formatter/RDL.h"

namespace vossary {

std::span<const CaptionEntry<RDL::Captions>> RDL::CaptionEntries() {
  static constexpr CaptionEntry<Captions> kTable[] = {
      {U"datasetname", U"Queries", &Captions::DataSetName},
      {U"sourcefor", U"Source for query: ", &Captions::SourceFor},
      {U"usedin", U"Used in: ", &Captions::UsedIn},
      {U"author", U"Author: ", &Captions::Author},
      {U"report type", U"Report type", &Captions::ReportType},
      {U"report item name", U"Report item name", &Captions::ReportItemName},
      {U"chart", U"Chart", &Captions::Chart},
      {U"table", U"Table", &Captions::Table},
      {U"list", U"List", &Captions::List},
      {U"matrix", U"Matrix", &Captions::Matrix},
      {U"line", U"Line", &Captions::Line},
      {U"rectangle", U"Rectangle", &Captions::Rectangle},
      {U"textbox", U"Textbox", &Captions::TextBox},
      {U"image", U"Image", &Captions::Image},
      {U"subreport", U"Sub-report", &Captions::SubReport},
      {U"custom report item", U"Custom Report Item", &Captions::CustomReportItem},
      {U"report parameter default", U"Parameter default", &Captions::ParameterDefault},
      {U"report parameter valid values", U"Parameter valid value", &Captions::ParameterValidValue},
      {U"drilldown reports", U"Drill down reports", &Captions::DrillDownReports},
      {U"drillin reports", U"Drill in reports", &Captions::DrillInReports},
  };
  return kTable;
}

// Falls back to the process-wide shared set on null, because ItemHeader dereferences shared_
// unchecked.
RDL::RDL(SharedCaptionsPtr shared) : shared_(OrProcessDefault(std::move(shared))) {
  ResetCaptions(captions_, CaptionEntries());
}

void RDL::LoadCaptions(const CaptionList& section) {
  LoadCaptionTable(captions_, section, CaptionEntries());
}

// Maps a type number to its caption through an array of member pointers, so the result follows
// texts replaced by LoadCaptions. Type 1 reads index 0 and gives the chart caption, type 12 reads
// index 11 and gives the valid value caption; 0, 13 and negative numbers give an empty text.
Text RDL::ItemTypeCaption(std::int32_t itemType) const {
  // In the order of the engine's report item type numbers, starting at 1.
  static constexpr Text Captions::*kByType[] = {
      &Captions::Chart,     &Captions::Table,     &Captions::List,
      &Captions::Matrix,    &Captions::Line,      &Captions::Rectangle,
      &Captions::TextBox,   &Captions::Image,     &Captions::SubReport,
      &Captions::CustomReportItem, &Captions::ParameterDefault, &Captions::ParameterValidValue,
  };
  // Taken from the array, so the range check grows with it; the cast keeps the comparison with
  // itemType signed.
  constexpr std::int32_t kCount = static_cast<std::int32_t>(std::size(kByType));
  if (itemType < 1 || itemType > kCount) return {};
  return captions_.*kByType[itemType - 1];
}

Text RDL::Title(TextView title, TextView paginationClass) {
  title_ = Text(title);
  return SectionTitle(title_, paginationClass);
}

void RDL::Footer(Text& output) const { output += CloseTableBlock(); }

Text RDL::Header(TextView dataSet, TextView description, TextView pagination) const {
  Text output = OpenBlock(U"");
  output += U"<p class='clsSectionHeader'>" + Text(dataSet) + U" </p>";
  // Without a description the paragraph is left out altogether, not written empty.
  if (!description.empty()) {
    output += U"<p class='clsObjectDescription'>" + Text(description) + U"&nbsp;</p>";
  }
  output += CloseBlock();
  return output;
}

Text RDL::ItemHeader() const {
  Text output;
  OpenTableBlock(output, captions_.UsedIn, U"", true);
  // Three columns to match the three cells of ItemRow; the last has no width and takes what the
  // two of 20% leave.
  output += U" <colgroup> <col width='20%'/> <col width='20%'/> <col/> </colgroup>";
  AppendOpenRow(output);
  AppendHeaderCell(output, captions_.ReportItemName);
  AppendCenteredHeaderCell(output, captions_.ReportType);
  AppendHeaderCell(output, shared_->Description);
  AppendCloseRow(output);
  return output;
}

void RDL::ItemFooter(Text& output) const { output += CloseTableBlock(); }

void RDL::ItemRow(TextView name, TextView title, std::int32_t itemType, Text& output) const {
  AppendOpenRow(output);
  AppendKeyCell(output, name);
  AppendDataTypeCell(output, ItemTypeCaption(itemType));
  AppendCell(output, title);
  AppendCloseRow(output);
}

void RDL::SectionHeader(Text& output) const {
  Text table;
  OpenInnerTableBlock(table, U"", U"", false);
  output += table;
  AppendOpenRow(output);
  // Leaves the cell open: the caller's content follows, and SectionFooter ends the cell and then
  // the row.
  output += U"<td>";
}

void RDL::SectionFooter(Text& output) const {
  output += U"</td>";
  AppendCloseRow(output);
}

}  // namespace vossary

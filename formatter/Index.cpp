/*
 * Writes two separate pieces of an index page: the list of its columns and a details table with
 * yes or no cells. The column list goes ColumnHeader, ColumnRow for each column, then
 * ColumnFooter, while Properties builds its table in one call. Both take captions from one set,
 * which starts from a fixed table and can be changed by LoadCaptions.
 */
#include "formatter/Index.h"

namespace vossary {

std::span<const CaptionEntry<Index::Captions>> Index::Table() {
  // The "on" text carries no blanks; OnName adds them on both sides, so a translation need not
  // contain them.
  static constexpr CaptionEntry<Captions> kTable[] = {
      {U"on", U"on", &Captions::On},
      {U"clustered", U"Clustered", &Captions::Clustered},
      {U"nonclustered", U"Non clustered", &Captions::NonClustered},
      {U"column", U"Column", &Captions::Column},
      {U"columns", U"Columns", &Captions::Columns},
      {U"unique", U"Unique", &Captions::Unique},
      {U"xml", U"XML", &Captions::XML},
      {U"details", U"Details", &Captions::Details},
  };
  return kTable;
}

Index::Index(SharedCaptionsPtr shared) : shared_(OrProcessDefault(std::move(shared))) {
  ResetCaptions(captions_, Table());
}

void Index::LoadCaptions(const CaptionList& section) { LoadCaptionTable(captions_, section, Table()); }

Text Index::OnName() const { return U" " + captions_.On + U" "; }

Text Index::Title(TextView paginationClass) const {
  return SectionTitle(captions_.Columns, paginationClass);
}

Text Index::Footer() const { return CloseTableBlock(); }

Text Index::ColumnHeader(TextView pagination) const {
  Text output;
  OpenTableBlock(output, captions_.Columns, pagination, false);
  // The widths are 22 and 68, together 90, the same split as in Link's list.
  AppendWidthHeaderRow(output, captions_.Column, 22, shared_->Description, 68);
  return output;
}

void Index::ColumnRow(TextView name, TextView description, Text& output) const {
  AppendKeyValueRow(output, name, description);
}

Text Index::ColumnFooter() const { return CloseTableBlock(); }

Text Index::Properties(TextView referenceName, TextView object, bool unique, bool clustered,
                       bool xml, bool supportsXML) const {
  // Headers and body grow side by side so that a heading and its value end up at the same
  // position; a new property must be added to both and to the column widths.
  Text headers;
  Text body;
  AppendHeaderCell(headers, referenceName);
  AppendCenteredHeaderCell(headers, captions_.Unique);
  AppendCenteredHeaderCell(headers, captions_.Clustered);
  AppendKeyCell(body, object);
  AppendYesNoCell(body, *shared_, unique);
  AppendYesNoCell(body, *shared_, clustered);
  // Without XML support the column is left out altogether and the xml argument has no effect.
  if (supportsXML) {
    AppendCenteredHeaderCell(headers, captions_.XML);
    AppendYesNoCell(body, *shared_, xml);
  }
  // Four columns take 40 + 20 + 20 + 20 = 100 percent and three take 50 + 25 + 25 = 100, so the
  // choice must follow the same flag as the cells above.
  TextView colgroup =
      supportsXML ? U"<colgroup> <col width='40%'> <col width='20%'>  <col width='20%'> <col width='20%'>  </colgroup>"
                  : U"<colgroup> <col width='50%'>  <col width='25%'> <col width='25%'> </colgroup>";
  return PropertyTable(captions_.Details, colgroup, headers, body);
}

}  // namespace vossary

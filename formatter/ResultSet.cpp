/*
 * Writes the headings, tables and rows that describe a procedure's output result sets. Title
 * stores the heading it builds, and Header later passes that stored text to its table, so Title
 * has to run first for each result set; otherwise the table carries the previous heading, or an
 * empty one. Rows are then appended to the caller's output.
 */
#include "formatter/ResultSet.h"

namespace vossary {

std::span<const CaptionEntry<ResultSet::Captions>> ResultSet::Table() {
  static constexpr CaptionEntry<Captions> kTable[] = {
      {U"title", U"Output Recordset", &Captions::Title},
      {U"column", U"Column", &Captions::Column},
      {U"datasource", U"Data source", &Captions::DataSource},
  };
  return kTable;
}

ResultSet::ResultSet(SharedCaptionsPtr shared) : shared_(OrProcessDefault(std::move(shared))) {
  ResetCaptions(captions_, Table());
}

void ResultSet::LoadCaptions(const CaptionList& section) {
  LoadCaptionTable(captions_, section, Table());
}

// The key is added for a count other than 1. With the default caption, count 1 gives "Output
// Recordset", while count 3 with key "2" gives "Output Recordset 2".
Text ResultSet::ParameterizedHeader(std::int32_t count, TextView key) const {
  if (count == 1) return captions_.Title;
  return captions_.Title + U" " + Text(key);
}

Text ResultSet::Title(std::int32_t count, TextView key, TextView paginationClass) {
  title_ = ParameterizedHeader(count, key);
  return SectionTitle(title_, paginationClass);
}

Text ResultSet::Description(TextView itemDescription) const {
  if (itemDescription.empty()) return {};
  return U"<blockquote class='clsObjectDescription'>" + Text(itemDescription) + U"</blockquote> ";
}

Text ResultSet::Header(bool fullWidth, TextView pagination) const {
  Text output;
  OpenTableBlock(output, title_, pagination, fullWidth);
  AppendWidthHeaderRow(output, captions_.Column, 22, shared_->Description, 68);
  return output;
}

// Does not read title_, so it works whether or not Title has been called.
Text ResultSet::DataSourceHeader(bool fullWidth, TextView pagination) const {
  Text output;
  OpenTable(output, U"", pagination, fullWidth);
  AppendWidthHeaderRow(output, captions_.DataSource, 22, shared_->Description, 68);
  return output;
}

void ResultSet::Row(TextView column, TextView description, Text& output) const {
  AppendKeyValueRow(output, column, description);
}

}  // namespace vossary

/*
 * Builds the constraint list of a page as HTML text. The constructor fills the captions from a
 * fixed table, and LoadCaptions lets a language section replace them. A list is put together as
 * Header, then Row on the same text for each constraint, then Footer to close the block Header
 * opened.
 */
#include "formatter/Constraint.h"

namespace vossary {

std::span<const CaptionEntry<Constraint::Captions>> Constraint::Table() {
  // Static storage keeps the entries alive after the return, since the span only points at them.
  static constexpr CaptionEntry<Captions> kTable[] = {
      {U"constraint", U"Constraints", &Captions::Constraints},
      {U"name", U"Name", &Captions::Name},
      {U"type", U"Type", &Captions::Type},
      {U"columns", U"Columns", &Captions::Columns},
      {U"na", U"N/A", &Captions::NotApplicable},
      {U"unknown", U"Unknown", &Captions::Unknown},
      {U"value", U"Value", &Captions::Value},
      {U"reference table", U"Referenced table", &Captions::ReferencedTable},
  };
  return kTable;
}

Constraint::Constraint(SharedCaptionsPtr shared) : shared_(OrProcessDefault(std::move(shared))) {
  ResetCaptions(captions_, Table());
}

void Constraint::LoadCaptions(const CaptionList& section) {
  LoadCaptionTable(captions_, section, Table());
}

Text Constraint::Title(TextView paginationClass) const {
  return SectionTitle(captions_.Constraints, paginationClass);
}

Text Constraint::Footer() const { return CloseTableBlock(); }

Text Constraint::Header(TextView pagination) const {
  Text output;
  OpenTableBlock(output, captions_.Constraints, pagination, false);
  // The three fixed columns take 20 + 15 + 15 = 50 percent; the last has no width and leaves the
  // rest to the description.
  output += U"<colgroup> <col width='20%'> <col width='15%'> <col width='15%'> <col> </colgroup>";
  AppendOpenRow(output);
  AppendHeaderCell(output, captions_.Name);
  AppendHeaderCell(output, captions_.Type);
  AppendHeaderCell(output, captions_.Columns);
  AppendHeaderCell(output, shared_->Description);
  AppendCloseRow(output);
  return output;
}

void Constraint::Row(TextView name, TextView type, TextView columns, TextView value,
                     TextView referencedTable, TextView description, Text& output) const {
  // Value, referenced table and description share the fourth cell, in that order, so Row writes
  // four cells as Header does.
  Text notes;
  AppendLabelledNote(notes, captions_.Value, value);
  AppendLabelledNote(notes, captions_.ReferencedTable, referencedTable);
  notes.append(description);
  AppendOpenRow(output);
  AppendKeyCell(output, name);
  // An empty type shows the unknown caption, and empty columns show the not-applicable one.
  AppendDataTypeCell(output, type.empty() ? TextView(captions_.Unknown) : type);
  AppendKeyCell(output, columns.empty() ? TextView(captions_.NotApplicable) : columns);
  AppendCell(output, notes);
  AppendCloseRow(output);
}

}  // namespace vossary

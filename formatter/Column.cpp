#include "formatter/Column.h"

namespace vossary {

std::span<const CaptionEntry<Column::Captions>> Column::Table() {
  static constexpr CaptionEntry<Captions> kTable[] = {
      {U"column", U"Columns", &Captions::Columns},
      {U"name", U"Name", &Captions::Name},
      {U"datatype", U"Data type", &Captions::DataType},
      {U"nullable", U"Nullable", &Captions::Nullable},
      {U"seedvalue", U"Column has identity seed value of", &Captions::SeedValue},
      {U"step value", U"with a step value of", &Captions::StepValue},
  };
  return kTable;
}

Column::Column(SharedCaptionsPtr shared) : shared_(OrProcessDefault(std::move(shared))) {
  ResetCaptions(captions_, Table());
}

void Column::LoadCaptions(const CaptionList& section) { LoadCaptionTable(captions_, section, Table()); }

Text Column::Title(TextView paginationClass) const {
  return SectionTitle(captions_.Columns, paginationClass);
}

Text Column::Header(TextView pagination) const {
  Text output;
  OpenTableBlock(output, captions_.Columns, pagination, false);
  output += U"<colgroup> <col width='20%'> <col width='17%'> <col width='10%'> <col> </colgroup>";
  AppendOpenRow(output);
  AppendHeaderCell(output, captions_.Name);
  AppendHeaderCell(output, captions_.DataType);
  AppendCenteredHeaderCell(output, captions_.Nullable);
  AppendHeaderCell(output, shared_->Description);
  AppendCloseRow(output);
  return output;
}

Text Column::Footer() const { return CloseTableBlock(); }

void Column::TSQLRow(TextView name, TextView dataType, bool nullable, TextView defaultValue,
                     TextView description, bool hasIdentity, std::int64_t seed, std::int64_t step,
                     Text& output) const {
  Text notes;
  AppendLabelledNote(notes, shared_->DefaultValue, defaultValue);
  if (hasIdentity) {
    notes += captions_.SeedValue + U" " + platform::ToText(seed) + U" " + captions_.StepValue + U" " +
             platform::ToText(step) + U".<br/>";
  }
  notes.append(description);
  AppendOpenRow(output);
  AppendKeyCell(output, name);
  AppendDataTypeCell(output, dataType);
  AppendYesNoCell(output, *shared_, nullable);
  AppendCell(output, notes);
  AppendCloseRow(output);
}

}  // namespace vossary

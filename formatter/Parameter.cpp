/*
 * Builds a parameter list whose columns the caller can switch on and off. Title must come first,
 * since it stores the title that Header puts on the table; Row is then called per parameter, and
 * Footer closes the block. Starting captions come from a fixed table, and LoadCaptions replaces
 * them from a language section.
 */
#include "formatter/Parameter.h"

namespace vossary {

std::span<const CaptionEntry<Parameter::Captions>> Parameter::Table() {
  static constexpr CaptionEntry<Captions> kTable[] = {
      {U"datatype", U"Data Type", &Captions::DataType},
      {U"required", U"Required", &Captions::Required},
      {U"output", U"Output", &Captions::Output},
      {U"variable", U"Variable", &Captions::Variable},
      {U"title", U"Parameters", &Captions::Title},
  };
  return kTable;
}

Parameter::Parameter(SharedCaptionsPtr shared) : shared_(OrProcessDefault(std::move(shared))) {
  ResetCaptions(captions_, Table());
}

void Parameter::LoadCaptions(const CaptionList& section) {
  LoadCaptionTable(captions_, section, Table());
}

Text Parameter::Title(TextView title, TextView paginationClass) {
  title_ = Text(title);
  return SectionTitle(title_, paginationClass);
}

Text Parameter::Description(TextView itemDescription) const {
  // No description gives an empty text rather than an empty blockquote on the page.
  if (itemDescription.empty()) return {};
  return U"<blockquote>" + Text(itemDescription) + U"</blockquote> ";
}

Text Parameter::Header(bool showOutput, bool showRequired, bool showDataType, bool fullWidth,
                       TextView variableTitle, TextView pagination) const {
  Text output;
  OpenTableBlock(output, title_, pagination, fullWidth);
  output += U" <colgroup> ";
  // Widths are written in the order of the cells below. With the three show flags set they take 20
  // + 20 + 12 + 10 = 62 percent and leave 38 to the description; with none set the name takes 22
  // and leaves 78.
  if (showDataType) {
    AppendColumnWidth(output, U"20%");
    AppendColumnWidth(output, U"20%");
  } else {
    AppendColumnWidth(output, U"22%");
  }
  if (showRequired) AppendColumnWidth(output, U"12%");
  if (showOutput) AppendColumnWidth(output, U"10%");
  output += U"<col/> </colgroup> ";
  AppendOpenRow(output);
  AppendHeaderCell(output, variableTitle);
  if (showDataType) AppendHeaderCell(output, captions_.DataType);
  if (showRequired) AppendCenteredHeaderCell(output, captions_.Required);
  if (showOutput) AppendCenteredHeaderCell(output, captions_.Output);
  AppendHeaderCell(output, shared_->Description);
  AppendCloseRow(output);
  return output;
}

void Parameter::Row(TextView name, TextView dataType, bool required, bool isOutput,
                    TextView defaultValue, TextView description, bool showRequired,
                    bool showOutput, Text& output, bool showDataType) const {
  // The default value goes in front of the description in the last cell, so it needs no column of
  // its own.
  Text notes;
  AppendLabelledNote(notes, shared_->DefaultValue, defaultValue);
  notes.append(description);
  AppendOpenRow(output);
  AppendKeyCell(output, name);
  // The show flags must be those given to Header, or cells shift under the wrong headings.
  if (showDataType) AppendDataTypeCell(output, dataType);
  if (showRequired) AppendYesNoCell(output, *shared_, required);
  if (showOutput) AppendYesNoCell(output, *shared_, isOutput);
  AppendCell(output, notes);
  AppendCloseRow(output);
}

Text Parameter::Footer() const { return CloseTableBlock(); }

}  // namespace vossary

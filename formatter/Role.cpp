/*
 * Renders a role's members as a one-column HTML table and holds the wording for its permission
 * lists. Header, Row and Footer append to the same caller-owned string and must run in that order,
 * with one Row per member.
 */
#include "formatter/Role.h"

namespace vossary {

std::span<const CaptionEntry<Role::Captions>> Role::Table() {
  static constexpr CaptionEntry<Captions> kTable[] = {
      {U"allowedobject", U"Allowed object access", &Captions::AllowedObject},
      {U"allowedstatement", U"Allowed statement operations", &Captions::AllowedStatement},
      {U"deniedobject", U"Denied object access", &Captions::DeniedObject},
      {U"deniedstatement", U"Denied statement operations", &Captions::DeniedStatement},
      {U"member", U"Members", &Captions::Members},
      {U"name", U"Name", &Captions::Name},
  };
  return kTable;
}

Role::Role() { ResetCaptions(captions_, Table()); }

void Role::LoadCaptions(const CaptionList& section) { LoadCaptionTable(captions_, section, Table()); }

void Role::Header(Text& output, TextView paginationClass) const {
  // The table opening is built apart and appended after the section title, so that the title
  // stands above the table and earlier output is kept.
  Text table;
  OpenTableBlock(table, captions_.Members, U"", false);
  output += SectionTitle(captions_.Members, paginationClass);
  output += table;
  AppendOpenRow(output);
  AppendHeaderCell(output, captions_.Name);
  AppendCloseRow(output);
}

void Role::Footer(Text& output) const { output += CloseTableBlock(); }

void Role::Row(TextView column, Text& output) const {
  AppendOpenRow(output);
  AppendKeyCell(output, column);
  AppendCloseRow(output);
}

}  // namespace vossary

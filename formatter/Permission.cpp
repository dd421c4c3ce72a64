/*
 * Writes a permission list and, if there is one, an object description above or beside it as the
 * caller chooses. Title stores the title that Header uses, so it goes first; Row then adds lines
 * to the caller's text.
 */
#include "formatter/Permission.h"

namespace vossary {

std::span<const CaptionEntry<Permission::Captions>> Permission::Table() {
  static constexpr CaptionEntry<Captions> kTable[] = {
      {U"access", U"Access", &Captions::Access},
  };
  return kTable;
}

Permission::Permission() { ResetCaptions(captions_, Table()); }

void Permission::LoadCaptions(const CaptionList& section) {
  LoadCaptionTable(captions_, section, Table());
}

Text Permission::Title(TextView title, TextView paginationClass) {
  title_ = Text(title);
  return SectionTitle(title_, paginationClass);
}

// Not interchangeable with BlockFooter, which calls the counterpart of the OpenTableBlock used in
// Header.
Text Permission::Footer() const { return CloseTableTag(); }

Text Permission::BlockFooter() const { return CloseTableBlock(); }

void Permission::ObjectDescription(Text& output, TextView description) const {
  // An empty description leaves output untouched, so no blank block appears.
  if (description.empty()) return;
  output += U"<blockquote class='clsObjectDescription'>";
  output.append(description);
  output += U"&nbsp;</blockquote>";
}

// Adds only a closing tag, so a blockquote must already be open in the caller's text.
// ObjectDescription closes its own and needs no such call.
void Permission::AppendCloseBlock(Text& output) const { output += U" </blockquote>"; }

Text Permission::Header(TextView linkTitle, TextView pagination) const {
  // The second column has its own caption, not the shared (translatable) one.
  static constexpr TextView kDescription = U"Description";
  Text output;
  OpenTableBlock(output, title_, pagination, false);
  AppendWidthHeaderRow(output, captions_.Access, 17, kDescription, 63);
  return output;
}

void Permission::Row(TextView name, TextView description, Text& output) const {
  AppendKeyValueRow(output, name, description);
}

}  // namespace vossary

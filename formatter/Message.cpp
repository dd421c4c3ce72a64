/*
 * Produces the text of a message page from captions set by a fixed table and replaceable by a
 * language section. Title puts the description in a blockquote below the heading, and
 * TSQLSummaryRow returns a table with the ID and severity.
 */
#include "formatter/Message.h"

namespace vossary {

std::span<const CaptionEntry<Message::Captions>> Message::Table() {
  static constexpr CaptionEntry<Captions> kTable[] = {
      {U"message", U"Message", &Captions::Message},
      {U"objectsusing", U"Objects using this message", &Captions::ObjectsUsing},
      {U"id", U"ID", &Captions::ID},
      {U"severity", U"Severity", &Captions::Severity},
  };
  return kTable;
}

Message::Message() { ResetCaptions(captions_, Table()); }

void Message::LoadCaptions(const CaptionList& section) {
  LoadCaptionTable(captions_, section, Table());
}

Text Message::Title(TextView description) const {
  return SectionTitle(captions_.Message, U"") + U"<blockquote> " + Text(description) +
         U" </blockquote>";
}

Text Message::Footer() const { return CloseTableBlock(); }

Text Message::TSQLSummaryRow(std::int32_t id, TextView severity, TextView pagination) const {
  Text output;
  OpenTableBlock(output, captions_.Message, pagination, false);
  AppendWidthHeaderRow(output, captions_.ID, 50, captions_.Severity, 50);
  AppendOpenRow(output);
  AppendCell(output, platform::ToText(id));
  AppendCell(output, severity);
  AppendCloseRow(output);
  // Closed here because the table has just this one row; a caller that also appended Footer would
  // close it twice.
  output += CloseTableBlock();
  return output;
}

}  // namespace vossary

/*
 * Builds the list of errors raised, in which severity and state are optional columns. Captions
 * start from a fixed table and can be replaced from a language section. Header and Row both take
 * the two include flags, and a caller must pass the same values to both, or cells and headings no
 * longer line up.
 */
#include "formatter/Error.h"

namespace vossary {

std::span<const CaptionEntry<Error::Captions>> Error::Table() {
  static constexpr CaptionEntry<Captions> kTable[] = {
      {U"message", U"Message", &Captions::Message},
      {U"id", U"ID", &Captions::ID},
      {U"severity", U"Severity", &Captions::Severity},
      {U"state", U"State", &Captions::State},
      {U"errors raised", U"Errors raised", &Captions::ErrorsRaised},
  };
  return kTable;
}

Error::Error() { ResetCaptions(captions_, Table()); }

void Error::LoadCaptions(const CaptionList& section) { LoadCaptionTable(captions_, section, Table()); }

Text Error::Title(TextView paginationClass) const {
  return SectionTitle(captions_.ErrorsRaised, paginationClass);
}

Text Error::Footer() const { return CloseTableBlock(); }

Text Error::Header(bool includeSeverity, bool includeState) const {
  constexpr int kSeverityWidth = 15;
  constexpr int kStateWidth = 10;
  // A hidden column gives its width to the message. With severity hidden and state shown it is 55
  // + 15 = 70, and with 10 each for ID and state the total is 90.
  int messageWidth = 55 + (includeSeverity ? 0 : kSeverityWidth) + (includeState ? 0 : kStateWidth);
  Text output;
  OpenTableBlock(output, captions_.ErrorsRaised, U"", false);
  AppendOpenRow(output);
  AppendHeaderCellWidth(output, captions_.Message, messageWidth);
  AppendHeaderCellWidth(output, captions_.ID, 10);
  if (includeSeverity) AppendHeaderCellWidth(output, captions_.Severity, kSeverityWidth);
  if (includeState) AppendHeaderCellWidth(output, captions_.State, kStateWidth);
  AppendCloseRow(output);
  return output;
}

void Error::Row(TextView message, TextView href, TextView severity, TextView state,
                bool includeSeverity, bool includeState, Text& output) const {
  AppendOpenRow(output);
  AppendKeyCell(output, message);
  // The href fills the column headed ID.
  AppendCell(output, href);
  if (includeSeverity) AppendCell(output, severity);
  if (includeState) AppendCell(output, state);
  AppendCloseRow(output);
}

}  // namespace vossary

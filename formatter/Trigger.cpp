/*
 * Builds the one-row summary table of a trigger: the object, yes or no for delete, update and
 * insert, and the type. Header cells and body cells grow in two separate strings that
 * PropertyTable receives together, so both must list the five columns in the same order.
 */
#include "formatter/Trigger.h"

namespace vossary {

std::span<const CaptionEntry<Trigger::Captions>> Trigger::Table() {
  static constexpr CaptionEntry<Captions> kTable[] = {
      {U"before", U"Before", &Captions::Before},
      {U"after", U"After", &Captions::After},
      {U"instead", U"Instead of", &Captions::InsteadOf},
      {U"unknown", U"Unknown", &Captions::Unknown},
      {U"summary", U"Summary", &Captions::Summary},
      {U"delete", U"Delete", &Captions::Delete},
      {U"update", U"Update", &Captions::Update},
      {U"insert", U"Insert", &Captions::Insert},
      {U"type", U"Type", &Captions::Type},
  };
  return kTable;
}

Trigger::Trigger(SharedCaptionsPtr shared) : shared_(OrProcessDefault(std::move(shared))) {
  ResetCaptions(captions_, Table());
}

void Trigger::LoadCaptions(const CaptionList& section) {
  LoadCaptionTable(captions_, section, Table());
}

// referenceName is the heading of the first column and object the cell below it. The type is
// printed as the caller passes it; the before, after and instead-of captions are not looked up
// here.
Text Trigger::Summary(TextView referenceName, TextView object, bool onDelete, bool onUpdate,
                      bool onInsert, TextView type) const {
  Text headers;
  AppendHeaderCell(headers, referenceName);
  AppendCenteredHeaderCell(headers, captions_.Delete);
  AppendCenteredHeaderCell(headers, captions_.Update);
  AppendCenteredHeaderCell(headers, captions_.Insert);
  AppendHeaderCell(headers, captions_.Type);
  Text body;
  AppendKeyCell(body, object);
  AppendYesNoCell(body, *shared_, onDelete);
  AppendYesNoCell(body, *shared_, onUpdate);
  AppendYesNoCell(body, *shared_, onInsert);
  AppendCell(body, type);
  // The layout has five columns, 40 + 4 * 15 = 100%, one for each header cell above.
  return PropertyTable(
      captions_.Summary,
      U"<colgroup> <col width='40%'> <col width='15%'>  <col width='15%'> <col width='15%'>  <col width='15%'> </colgroup>",
      headers, body);
}

}  // namespace vossary

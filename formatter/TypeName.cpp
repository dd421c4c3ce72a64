/*
 * Fills the display names for object kinds and page sections, first with built-in English texts
 * and then with those of a caption section. The table ties a key and a default to a field, and the
 * accessors in the class read the fields directly.
 */
#include "formatter/TypeName.h"

namespace vossary {

// The key need not match the text or the field: "seealso" has the text "See also", and "object"
// fills ObjectName. A new kind needs a field, an entry here and an accessor.
std::span<const CaptionEntry<TypeName::Captions>> TypeName::CaptionEntries() {
  static constexpr CaptionEntry<Captions> kTable[] = {
      {U"view", U"Data view", &Captions::View},
      {U"cte", U"Common table expression", &Captions::CTE},
      {U"triggers", U"Triggers", &Captions::Triggers},
      {U"indices", U"Indices", &Captions::Indices},
      {U"udt", U"User defined type", &Captions::UDT},
      {U"trigger", U"Trigger", &Captions::Trigger},
      {U"table", U"Table", &Captions::Table},
      {U"role", U"Database role", &Captions::Role},
      {U"generic", U"Generic batch", &Captions::Generic},
      {U"procedure", U"Stored procedure", &Captions::Procedure},
      {U"message", U"System message", &Captions::Message},
      {U"index", U"Index", &Captions::Index},
      {U"overview", U"Overview", &Captions::Overview},
      {U"example", U"Example", &Captions::Example},
      {U"examples", U"Examples", &Captions::Examples},
      {U"object", U"Object", &Captions::ObjectName},
      {U"udf", U"User defined function", &Captions::UDF},
      {U"seealso", U"See also", &Captions::SeeAlso},
      {U"appliesto", U"Applies to", &Captions::AppliesTo},
      {U"synonym", U"Synonym", &Captions::Synonym},
      {U"rdl", U"Reporting Services report", &Captions::RDL},
  };
  return kTable;
}

TypeName::TypeName() { ResetCaptions(captions_, CaptionEntries()); }

void TypeName::LoadCaptions(const CaptionList& section) {
  LoadCaptionTable(captions_, section, CaptionEntries());
}

}  // namespace vossary

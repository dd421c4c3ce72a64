/*
 * Fills the parameter list from the parser, from copies and from help entries, with Add as the
 * common way to create a keyed entry.
 */
#include "engine/model/ParameterDetails.h"

#include "engine/support/modErrorHandler.h"

namespace fendrake {

// Fields are copied one by one, so a new field of ParameterDetail has to be added here or copies
// lose it.
ParameterDetailsPolicy::MemberPtr ParameterDetailsPolicy::Copy(const ParameterDetail& from) {
  auto copy = std::make_shared<ParameterDetail>();
  copy->CollectionKey = from.CollectionKey;
  copy->Description = from.Description;
  copy->Name = from.Name;
  copy->DataType = from.DataType;
  copy->Default = from.Default;
  copy->Required = from.Required;
  copy->Output = from.Output;
  copy->IsColumn = from.IsColumn;
  return copy;
}

ParameterDetailPtr ParameterDetails::Add(TextView keyName, TextView description) {
  return AddWith(keyName,
                 [&](ParameterDetail& entry, const Text&) { entry.Description = NormaliseDescription(description); });
}

void ParameterDetails::AddHelp(const Attributes& helpEntries, bool override) {
  Guarded("ParameterDetails", "AddHelp", [&] {
    for (const AttributeItemPtr& entry : helpEntries.Items()) {
      if (ParameterDetailPtr held = Find(entry->Key)) {
        // Help text replaces the description here; it is not appended.
        held->Description = entry->Value;
      } else if (override) {
        // Add sets only key and description, so the name is filled in separately.
        Add(entry->Key, entry->Value)->Name = NormaliseName(entry->Key);
      }
    }
  });
}

}  // namespace fendrake

#pragma once
// A formatter's captions described once: language-file key, built-in text and
// the field that holds it, in the order the section sets them.
#include <span>
#include <string_view>

#include "formatter/CaptionList.h"
#include "formatter/modCommon.h"

namespace vossary {

template <class Holder>
struct CaptionEntry {
  std::u32string_view Key;
  std::u32string_view BuiltIn;
  Text Holder::*Field;
};

template <class Holder>
void ResetCaptions(Holder& holder, std::span<const CaptionEntry<Holder>> table) {
  for (const auto& entry : table) holder.*entry.Field = Text(entry.BuiltIn);
}

template <class Holder>
void LoadCaptionTable(Holder& holder, const CaptionList& section,
                      std::span<const CaptionEntry<Holder>> table) {
  for (const auto& entry : table) SetCaption(holder.*entry.Field, section.Value(entry.Key));
}

}  // namespace vossary

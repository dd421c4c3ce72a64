/*
 * Encodes a shared text as UTF-8 once, whichever holder asks first.
 */
#include "platform/SharedText.h"

namespace platform {

std::string_view SharedText::Utf8() const {
  if (!text_) return {};
  std::call_once(text_->Encoded, [held = text_.get()] { held->Bytes = ToUtf8(held->Value); });
  return text_->Bytes;
}

}  // namespace platform

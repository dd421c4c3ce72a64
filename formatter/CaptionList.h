#pragma once
// One language-file section as the formatter sees it. The formatter cannot
// link the engine's Attributes, so the engine converts each section it reads
// into this list before handing it to a LanguageSink.
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "platform/Text.h"

namespace vossary {

using platform::Text;
using platform::TextView;

// Ordered key/value pairs; keys are looked up without regard to ASCII letter
// case; keys and values lose the blanks at both ends.
class CaptionList {
 public:
  struct Entry {
    Text Key;
    Text Value;
  };

  // A key that is already held keeps its position and takes the new value.
  void Add(TextView key, TextView value);
  // The empty text when the key is not held.
  Text Value(TextView key) const;
  bool Exists(TextView key) const;
  std::size_t Count() const { return entries_.size(); }
  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
  std::unordered_map<Text, std::size_t> index_;
};

}  // namespace vossary

#include "formatter/CaptionList.h"

namespace vossary {

void CaptionList::Add(TextView key, TextView value) {
  Text trimmedKey = platform::TrimBlanks(key);
  Text folded = platform::LowerAscii(trimmedKey);
  Text trimmedValue = platform::TrimBlanks(value);
  auto found = index_.find(folded);
  if (found != index_.end()) {
    entries_[found->second].Value = std::move(trimmedValue);
    return;
  }
  index_.emplace(std::move(folded), entries_.size());
  entries_.push_back({std::move(trimmedKey), std::move(trimmedValue)});
}

Text CaptionList::Value(TextView key) const {
  auto found = index_.find(platform::LowerAscii(platform::TrimBlanks(key)));
  return found == index_.end() ? Text() : entries_[found->second].Value;
}

bool CaptionList::Exists(TextView key) const {
  return index_.count(platform::LowerAscii(platform::TrimBlanks(key))) != 0;
}

}  // namespace vossary

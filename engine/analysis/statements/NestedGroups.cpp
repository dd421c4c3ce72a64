#include "engine/analysis/statements/NestedGroups.h"

#include "engine/analysis/statements/NestedQueries.h"

namespace fendrake {

NestedGroups::NestedGroups(const ResultSet& like, TextView objectName)
    : caseSensitive_(like.CaseSensitive()), silent_(like.SilentMode), objectName_(objectName) {}

void NestedGroups::LeaveAll() {
  while (!open_.empty()) Leave();
}

const LinkDetails* NestedGroups::Kept(TextView group) const {
  return NestedQueryScope::FindGroup(group, objectName_, caseSensitive_, silent_);
}

void NestedGroups::LeaveBefore(const char32_t* at) {
  while (!open_.empty() && open_.back().text.data() + open_.back().text.size() <= at) Leave();
}

void NestedGroups::Enter(TextView group) {
  auto sources = std::make_shared<LinkDetails>();
  sources->SetCaseSensitive(caseSensitive_);
  open_.push_back({group, std::move(sources)});
}

void NestedGroups::Add(const LinkDetails& sources) {
  if (!open_.empty() && !open_.back().spoiled) open_.back().sources->AddLinkDetails(sources);
}

void NestedGroups::Spoil() {
  for (Group& group : open_) group.spoiled = true;
}

// The group's tables go on to the group around it, as the scan added them
// there too.
void NestedGroups::Leave() {
  Group left = std::move(open_.back());
  open_.pop_back();
  if (left.spoiled) return;
  if (!open_.empty()) Add(*left.sources);
  NestedQueryScope::KeepGroup(left.text, objectName_, caseSensitive_, silent_, std::move(left.sources));
}

}  // namespace fendrake

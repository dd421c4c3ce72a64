#pragma once
// A cross-reference list: who calls, reads, changes or stands for whom. The
// analysis adds entries while it parses; the run fills the reverse lists,
// sets the page keys and writes the lists.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/model/KeyedByName.h"
#include "engine/model/LinkDetail.h"
#include "engine/model/RareText.h"

namespace fendrake {

struct LinkDetailsPolicy : KeyedByName<LinkDetail, &LinkDetail::ObjectName> {
  static constexpr bool kOwnerRetry = true;
  static constexpr bool kIndexed = false;
  static constexpr std::string_view kClassName = "LinkDetails";
  static constexpr std::string_view kCopyOperation = "AddLinkDetail";
  static constexpr std::string_view kElementName = "Link";
};

class LinkDetails : public KeyedCollection<LinkDetail, LinkDetailsPolicy> {
 public:
  // The entry that now stands for the name. A name already held (also
  // through the "dbo." retry) keeps its entry and takes the new description,
  // so the last description given for an object wins.
  LinkDetailPtr Add(TextView linkName, TextView description, TextView indexKey = {});
  // Stores a copy under the copied key: an entry belongs to one list only.
  LinkDetailPtr AddLinkDetail(const LinkDetailPtr& input);
  void AddLinkDetails(const LinkDetails& list);
  // Each entry of from that this list holds an equal copy of (the same name,
  // key, description, page key and link switch) is held as from's own entry
  // where the copy stood. For lists that the run goes on to link by one
  // rule, so that both keep seeing equal entries: an object's tables read
  // and those of its result sets, which the analysis copies.
  void ShareEqualEntries(const LinkDetails& from);
  // 1 ascending, any other value descending, by collection key.
  void SortByKey(int32_t order);

  const Text& PaginationClass() const { return paginationClass_.get(); }
  void SetPaginationClass(TextView value) { paginationClass_ = Text(value); }

 private:
  RareText paginationClass_;  // set for few lists
};

using LinkDetailsPtr = std::shared_ptr<LinkDetails>;

}  // namespace fendrake

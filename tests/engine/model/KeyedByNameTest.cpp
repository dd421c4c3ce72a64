#include "engine/model/KeyedByName.h"

#include <gtest/gtest.h>

#include "engine/model/LinkDetails.h"
#include "engine/model/ProcDetails.h"

namespace fendrake {
namespace {

using platform::T;

struct ProcKind {
  using List = ProcDetails;
  using Policy = ProcDetailsPolicy;
  static constexpr auto kName = &ProcDetail::Name;
};
struct LinkKind {
  using List = LinkDetails;
  using Policy = LinkDetailsPolicy;
  static constexpr auto kName = &LinkDetail::ObjectName;
};

template <class Kind>
class KeyedByNameTest : public testing::Test {};
using NamedKinds = testing::Types<ProcKind, LinkKind>;
TYPED_TEST_SUITE(KeyedByNameTest, NamedKinds);

// A key that is the name is held once, as the name; a hexadecimal key is
// held apart. Either way look-up, the owner retry, rename, removal and the
// copy find the member by its key, and only a rename moves it.
TYPED_TEST(KeyedByNameTest, AKeyThatIsTheNameIsHeldOnceAndFollowsRename) {
  using Policy = typename TypeParam::Policy;
  constexpr auto kName = TypeParam::kName;
  for (const bool caseSensitive : {false, true}) {
    SCOPED_TRACE(caseSensitive);
    typename TypeParam::List list;
    list.SetCaseSensitive(caseSensitive);
    const auto first = list.Add(T("[dbo].[First]"), T("a"));
    const auto second = list.Add(T("dbo.Second"), T("b"));
    const Text key = list.KeyOf(T("dbo.First"));
    EXPECT_EQ((*first).*kName, T("dbo.First"));
    EXPECT_EQ(first->CollectionKey, caseSensitive ? key : Text());
    EXPECT_EQ(Policy::StoredKey(*first), key);
    EXPECT_EQ(list.Find(T("dbo.First")), first);
    EXPECT_EQ(list.Find(T("First"), true), first);
    EXPECT_EQ(list.Find(T("DBO.FIRST")) == first, !caseSensitive);

    list.Rename(T("dbo.First"), T("dbo.Renamed"));
    EXPECT_EQ((*first).*kName, T("dbo.Renamed"));
    EXPECT_EQ(first->CollectionKey, caseSensitive ? list.KeyOf(T("dbo.Renamed")) : Text());
    EXPECT_FALSE(list.Exists(T("dbo.First")));
    EXPECT_EQ(list.Find(T("dbo.Renamed")), first);

    typename TypeParam::List copies;
    copies.SetCaseSensitive(caseSensitive);
    const auto copy = copies.AddCopy(first);
    EXPECT_NE(copy, first);
    EXPECT_EQ(copies.Find(T("dbo.Renamed")), copy);

    list.RemoveMember(*first);
    EXPECT_FALSE(list.Exists(T("dbo.Renamed")));
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Find(T("dbo.Second")), second);
  }
}

}  // namespace
}  // namespace fendrake

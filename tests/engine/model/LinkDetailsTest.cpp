/*
 * Checks how a keyed, ordered list of link entries files names under normalised keys, copies or
 * shares entries between lists, sorts them and turns them into HTML links. Add and AddLinkDetail
 * hand back the shared entry itself, so the tests keep that pointer and compare it later to see
 * whether a call reused, copied or replaced an entry. The case setting decides how keys are
 * formed, so a test that turns it on does so before its first Add. Order is checked through
 * NamesOf, which reads the list from front to back.
 */
#include "engine/model/LinkDetails.h"

#include <gtest/gtest.h>

#include <vector>

namespace fendrake {
namespace {

using platform::T;

// Takes ObjectName rather than the key, because case-sensitive lists hold encoded keys that would
// be hard to compare by eye.
std::vector<Text> NamesOf(const LinkDetails& list) {
  std::vector<Text> names;
  for (const auto& entry : list) names.push_back(entry->ObjectName);
  return names;
}

TEST(LinkDetails, SameObjectInAnyQuotingOrOwnerFormIsOneEntry) {
  LinkDetails list;
  auto first = list.Add(T("[dbo].[Orders]"), T("a"));
  EXPECT_EQ(first->ObjectName, T("dbo.Orders"));
  EXPECT_EQ(first->Description, T("a"));
  EXPECT_EQ(list.Add(T("dbo.Orders"), T("b")), first);
  // A name without an owner still lands on the dbo entry. The later Add replaces the description
  // (a, then b, then c) but leaves the name as it was first stored, and it makes no second entry.
  EXPECT_EQ(list.Add(T("Orders"), T("c")), first);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(first->ObjectName, T("dbo.Orders"));
  EXPECT_EQ(first->Description, T("c"));
  EXPECT_TRUE(first->ShowLink);
  EXPECT_TRUE(list.ContentsChanged());
}

TEST(LinkDetails, DescriptionsKeepTheirQuotingCharacters) {
  LinkDetails list;
  auto entry = list.Add(T("t"), T("alias [x] 'y'"));
  EXPECT_EQ(entry->Description, T("alias [x] 'y'"));
  // Brackets are stripped from the name, so [t] updates the entry of t. The description loses just
  // its outer blanks; brackets and apostrophes inside it stay.
  list.Add(T("[t]"), T(" see [z]'s note "));
  EXPECT_EQ(entry->Description, T("see [z]'s note"));
}

TEST(LinkDetails, CaseSensitiveListsTellLettersApart) {
  LinkDetails plain;
  plain.Add(T("Orders"), T("1"));
  plain.Add(T("ORDERS"), T("2"));
  EXPECT_EQ(plain.Count(), 1);

  LinkDetails sensitive;
  sensitive.SetCaseSensitive(true);
  sensitive.Add(T("Orders"), T("1"));
  sensitive.Add(T("ORDERS"), T("2"));
  EXPECT_EQ(sensitive.Count(), 2);
  EXPECT_EQ(sensitive.Item(T("ORDERS"), true)->Description, T("2"));
}

// Only an equal copy gives way to the other list's entry, and it keeps its
// place in the order.
TEST(LinkDetails, EqualEntriesAreSharedWhereTheCopyStood) {
  // Both key forms are run because the entries must be matched by key first and then compared
  // field by field.
  for (const bool caseSensitive : {false, true}) {
    LinkDetails from;
    from.SetCaseSensitive(caseSensitive);
    const LinkDetailPtr same = from.Add(T("a"), {});
    const LinkDetailPtr described = from.Add(T("b"), T("note"));
    const LinkDetailPtr linked = from.Add(T("c"), {}, T("1_2"));
    const LinkDetailPtr other = from.Add(T("D"), {});
    LinkDetails list;
    list.SetCaseSensitive(caseSensitive);
    list.Add(T("first"), {});
    // This puts copies into the list, so at this point no entry is shared with the source; the
    // edits below change the copies alone.
    list.AddLinkDetails(from);
    list.Add(T("last"), {});
    // Each of the next edits makes one copy differ in a single way: b by its description, c by its
    // link flag, and d by the case of its name. The copy of a stays equal, so it alone may be
    // replaced by the source's pointer.
    list.Find(T("b"))->Description = T("changed");
    list.Find(T("c"))->ShowLink = false;
    // Removing D and adding d also moves the entry behind last. Without case sensitivity d still
    // has the key of D, so the different spelling of the name has to be enough to keep it apart.
    list.Remove(T("D"));
    list.Add(T("d"), {});
    list.ShareEqualEntries(from);
    EXPECT_EQ(NamesOf(list), (std::vector<Text>{T("first"), T("a"), T("b"), T("c"), T("last"), T("d")}));
    EXPECT_EQ(list.Find(T("a")), same);
    EXPECT_NE(list.Find(T("b")), described);
    EXPECT_NE(list.Find(T("c")), linked);
    EXPECT_NE(list.Find(T("d")), other);
    EXPECT_EQ(list.Find(T("d"))->ObjectName, T("d"));
    EXPECT_EQ(list.Count(), 6);
    // Sharing a list with itself has to end and must leave the number of entries as it was.
    list.ShareEqualEntries(list);
    EXPECT_EQ(list.Count(), 6);
  }
}

TEST(LinkDetails, ItemExistsAndRemove) {
  LinkDetails list;
  EXPECT_FALSE(list.ContentsChanged());
  list.Add(T("dbo.Orders"), T("a"), T("2_4"));
  // The second argument allows another look-up with the dbo owner: Orders misses by itself and is
  // found as dbo.Orders when the flag is true. Letter case is ignored either way.
  EXPECT_TRUE(list.Exists(T("Orders"), true));
  EXPECT_FALSE(list.Exists(T("Orders"), false));
  EXPECT_TRUE(list.Exists(T("DBO.ORDERS"), false));

  // A miss yields a blank entry instead of null, so callers can read its fields at once. That
  // entry is not put into the list, which is why the count below stays at 1.
  auto missing = list.Item(T("nothing"), true);
  EXPECT_EQ(missing->ObjectName, T(""));
  EXPECT_TRUE(missing->ShowLink);
  EXPECT_EQ(missing->HRef(), T(""));
  EXPECT_EQ(list.Count(), 1);

  list.Remove(T("Orders"));  // no retry
  EXPECT_EQ(list.Count(), 1);
  list.Remove(T("[dbo].[Orders]"));
  EXPECT_EQ(list.Count(), 0);
}

// A link is written when the entry has an index key and ShowLink is set. If either is lacking,
// HRef falls back to the bare object name.
TEST(LinkDetails, HRef) {
  LinkDetail entry;
  entry.ObjectName = T("dbo.Orders");
  EXPECT_EQ(entry.HRef(), T("dbo.Orders"));
  entry.IndexKeyString = T("1_5");
  EXPECT_EQ(entry.HTMLFileName(), T("1_5.html"));
  EXPECT_EQ(entry.HRef(), T("<a class='clsLink' href=\"1_5.html\">dbo.Orders</a>"));
  entry.ShowLink = false;
  EXPECT_EQ(entry.HRef(), T("dbo.Orders"));
}

TEST(LinkDetails, CopiesBelongToOneList) {
  LinkDetails from;
  from.SetCaseSensitive(true);
  auto original = from.Add(T("Orders"), T("a"), T("2_1"));
  original->ShowLink = false;

  LinkDetails to;
  // The source list is case-sensitive and the target is not. The copy takes over the finished key
  // instead of building one under the target's own setting.
  auto copy = to.AddLinkDetail(original);
  EXPECT_NE(copy, original);
  EXPECT_EQ(copy->CollectionKey, original->CollectionKey);  // not encoded again
  EXPECT_EQ(copy->ObjectName, T("Orders"));
  EXPECT_EQ(copy->Description, T("a"));
  EXPECT_EQ(copy->IndexKeyString, T("2_1"));
  EXPECT_FALSE(copy->ShowLink);
  copy->Description = T("changed");
  EXPECT_EQ(original->Description, T("a"));

  // A null entry is answered with a blank one and adds nothing.
  EXPECT_EQ(to.AddLinkDetail(nullptr)->ObjectName, T(""));
  EXPECT_EQ(to.Count(), 1);

  from.Add(T("Lines"), T("b"));
  // Orders is already in the target under the same key, so Lines is the one new entry. Adding the
  // list to itself afterwards finds both keys present and must not grow it.
  to.AddLinkDetails(from);
  EXPECT_EQ(NamesOf(to), (std::vector<Text>{T("Orders"), T("Lines")}));
  to.AddLinkDetails(to);
  EXPECT_EQ(to.Count(), 2);
}

// Order 1 sorts upwards; the other values tried (0, 2 and 7) sort downwards. Without case
// sensitivity B falls between a and c, while in a case-sensitive list its key 42 puts it before a.
TEST(LinkDetails, SortByKey) {
  struct Case {
    bool caseSensitive;
    int order;
    std::vector<const char*> expected;
  } cases[] = {
      {false, 1, {"a", "B", "c"}},
      {false, 2, {"c", "B", "a"}},
      {false, 0, {"c", "B", "a"}},
      {true, 1, {"B", "a", "c"}},  // hexadecimal keys: 42 < 61 < 63
      {true, 7, {"c", "a", "B"}},
  };
  for (const auto& c : cases) {
    LinkDetails list;
    list.SetCaseSensitive(c.caseSensitive);
    list.SetPaginationClass(T("pg"));
    for (const char* name : {"B", "a", "c"}) list.Add(T(name), T("d"), T("1_1"));
    list.SortByKey(c.order);
    std::vector<Text> expected;
    for (const char* name : c.expected) expected.push_back(T(name));
    EXPECT_EQ(NamesOf(list), expected) << c.caseSensitive << " " << c.order;
    // Sorting must keep the look-up by key working and carry over each entry's fields and the
    // list's own settings, not just reorder the names.
    EXPECT_TRUE(list.Exists(T("a"), false));
    EXPECT_EQ(list.Item(T("c"), false)->IndexKeyString, T("1_1"));
    EXPECT_EQ(list.PaginationClass(), T("pg"));
  }
}

}  // namespace
}  // namespace fendrake

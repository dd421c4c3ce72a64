/*
 * Checks the keyed collection and the key and link helpers beneath it, using small kinds defined
 * here whose policies switch on one behaviour at a time. A name is normalised and, in a
 * case-sensitive list, turned into hexadecimal; the result is the key by which add, find, remove
 * and rename reach a member. Adding stamps the member with the next number of the list's counter,
 * and page keys, file names and links are built from that number and the kind's code. Tests that
 * need case sensitivity set it before the first add, because a key is formed when its member is
 * stored. The closing part checks the order in which a member's attributes, texts and lists are
 * written as XML.
 */
#include "engine/model/KeyedCollection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/model/DocumentedObject.h"
#include "engine/model/ObjectTypes.h"
#include "engine/model/Permissions.h"
#include "engine/model/ResultSets.h"
#include "engine/model/TOCDataGroup.h"
#include "engine/model/TOCSections.h"
#include "XMLTestSupport.h"

namespace fendrake {
namespace {

using platform::T;

// A kind with the owner retry, code 1, and a shared sub-collection.
struct Thing : DocumentedObject {
  Thing() : DocumentedObject(kTypeProcedure) {}
  // Copying a Thing copies this pointer and not the vector, so the source and its copy go on to
  // read and write the same elements.
  std::shared_ptr<std::vector<int>> Parts = std::make_shared<std::vector<int>>();
};
struct ThingsPolicy : KeyedDefaults<Thing> {
  // This only permits the retry. A look-up must also ask for it with its second argument, which
  // the OwnerRetry cases with recurse false rely on.
  static constexpr bool kOwnerRetry = true;
  static constexpr std::string_view kCopyOperation = "AddThing";
};
using Things = KeyedCollection<Thing, ThingsPolicy>;

// The same kind without the retry.
struct PlainThingsPolicy : KeyedDefaults<Thing> {};
using PlainThings = KeyedCollection<Thing, PlainThingsPolicy>;

// Walks the list in stored order, so the result shows a member's place as well as its presence.
std::vector<Text> NamesOf(const Things& things) {
  std::vector<Text> names;
  for (const auto& thing : things) names.push_back(thing->Name);
  return names;
}

// Normalising drops brackets and apostrophes and trims outer spaces, but leaves tabs and line
// ends. A case-sensitive key then spells each character as two hexadecimal digits, so "Abc" gives
// 416263 and "ABC" gives 414243. Without case sensitivity the key keeps its capitals, and it is
// the comparison of keys that ignores case.
TEST(ObjectKeys, NameToKey) {
  struct Case {
    const char* name;
    bool caseSensitive;
    const char* key;
  } cases[] = {
      {"[dbo].[Orders]", false, "dbo.Orders"},
      {"[dbo].[Orders]", true, "64626F2E4F7264657273"},
      {"  it's [a] name  ", false, "its a name"},
      {"\tname\r\n", false, "\tname\r\n"},
      {"Abc", true, "416263"},
      {"ABC", true, "414243"},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeyOfName(NormaliseName(T(c.name)), c.caseSensitive), T(c.key)) << c.name;
  }
}

// A look-up takes a name as its own key only where the kind's
// normalisation would give it back unchanged.
template <class Policy>
void ExpectNormalKeysAreTheirOwnKeys(const char* policy) {
  for (const char* name : {"", "a", "dbo.Orders", " a", "a ", "  ", "[a]", "a]", "[a", "it's", "a b", "\tname\r\n",
                           "dbo.[Orders]", "\xe2\x80\x99x"}) {
    const Text text = T(name);
    // Either answer is accepted as long as the two agree. A policy that called "a " normal while
    // its normalisation trims it would have the look-up search for "a " and miss the stored "a".
    EXPECT_EQ(Policy::IsNormalKey(text), Policy::NormaliseKey(text) == text) << policy << " [" << name << "]";
  }
}

TEST(ObjectKeys, NormalKeysAreTheirOwnKeys) {
  ExpectNormalKeysAreTheirOwnKeys<PlainThingsPolicy>("names");
  ExpectNormalKeysAreTheirOwnKeys<TOCDataPolicy>("contents entries");
  ExpectNormalKeysAreTheirOwnKeys<TOCDataGroupPolicy>("contents groups");
  ExpectNormalKeysAreTheirOwnKeys<TOCSectionsPolicy>("contents sections");
  ExpectNormalKeysAreTheirOwnKeys<ResultSetsPolicy>("result sets");
  ExpectNormalKeysAreTheirOwnKeys<PermissionsPolicy>("permissions");
}

// Found the same whether the name needs its key made or not.
TEST(KeyedCollection, FindTakesEverySpellingOfTheKey) {
  for (const bool caseSensitive : {false, true}) {
    PlainThings things;
    things.SetCaseSensitive(caseSensitive);
    things.Add(T("[dbo].[Orders]"));
    for (const char* name : {"dbo.Orders", "[dbo].[Orders]", " dbo.Orders ", "dbo.[Orders]"}) {
      EXPECT_TRUE(things.Exists(T(name))) << name << " " << caseSensitive;
    }
    // In the case-sensitive list the two spellings give different hexadecimal digits, so only the
    // other list finds the member.
    EXPECT_EQ(things.Exists(T("DBO.orders")), !caseSensitive);
    EXPECT_FALSE(things.Exists(T("dbo.Order")));
  }
}

TEST(ObjectKeys, PageKeysAndLinks) {
  EXPECT_EQ(PageKey(1, 17), T("1_17"));
  // The suffix of "1_5" is "_1_5", which sets a nested object's page apart from that of a
  // top-level object with the same code and number.
  EXPECT_EQ(PageKey(2, 3, OwnerSuffix(T("1_5"))), T("2_3_1_5"));
  EXPECT_EQ(OwnerSuffix(T("")), T(""));
  EXPECT_EQ(PageFileName(T("1_17")), T("1_17.html"));
  EXPECT_EQ(PageLink(HRefForm::ClassLink, T("1_2.html"), T("p")), T("<a class='clsLink' href=\"1_2.html\">p</a>"));
  EXPECT_EQ(PageLink(HRefForm::Plain, T("2_2.html"), T("t")), T("<a href=\"2_2.html\">t</a>"));
  EXPECT_EQ(PageLink(HRefForm::None, T("5_1.html"), T("i")), T(""));
  // A leading "dbo." is cut off whatever its case; any other name gets the prefix. Brackets are
  // not looked through, so "[dbo].[x]" counts as having no owner and gains a second one.
  EXPECT_EQ(OwnerRetryName(T("DBO.x")), T("x"));
  EXPECT_EQ(OwnerRetryName(T("x")), T("dbo.x"));
  EXPECT_EQ(OwnerRetryName(T("[dbo].[x]")), T("dbo.[dbo].[x]"));
}

TEST(KeyedCollection, AddNormalisesAndNumbers) {
  Things things;
  auto orders = things.Add(T("[dbo].[Orders]"), T(" the 'main' [entry] "));
  EXPECT_EQ(orders->Name, T("dbo.Orders"));
  EXPECT_EQ(orders->CollectionKey, T("dbo.Orders"));
  EXPECT_EQ(orders->IndexKeyString(), T("1_1"));
  EXPECT_EQ(orders->HTMLFileName(), T("1_1.html"));
  EXPECT_EQ(orders->HRef(), T("<a class='clsLink' href=\"1_1.html\">dbo.Orders</a>"));
  // Descriptions are prose: brackets and apostrophes stay.
  EXPECT_EQ(orders->Description, T("the 'main' [entry]"));
  EXPECT_TRUE(things.ContentsChanged());
}

TEST(KeyedCollection, HexKeysWhenCaseSensitive) {
  Things things;
  things.SetCaseSensitive(true);
  auto orders = things.Add(T("[dbo].[Orders]"));
  EXPECT_EQ(orders->CollectionKey, T("64626F2E4F7264657273"));
  EXPECT_EQ(orders->Name, T("dbo.Orders"));
  // The plain key differs in case, and the retry only turns the name into ORDERS, which is not
  // stored yet either.
  EXPECT_FALSE(things.Exists(T("DBO.ORDERS"), true));
  things.Add(T("orders"));
  things.Add(T("ORDERS"));
  // "orders" and "ORDERS" have different hexadecimal keys and both stay beside dbo.Orders. A list
  // that ignores case would have held two members here.
  EXPECT_EQ(things.Count(), 3);

  Things folded;
  folded.Add(T("[dbo].[Orders]"));
  EXPECT_TRUE(folded.Exists(T("DBO.ORDERS"), true));
}

TEST(KeyedCollection, OwnerRetry) {
  struct Case {
    const char* stored;
    const char* looked;
    bool recurse;
    bool found;
  } cases[] = {
      {"dbo.Orders", "Orders", true, true},     {"Orders", "dbo.Orders", true, true},
      {"dbo.Orders", "Orders", false, false},   {"Orders", "dbo.Orders", false, false},
      {"Orders", "DBO.orders", true, true},     {"x", "[dbo].[x]", true, false},
      {"dbo.dbo.x", "[dbo].[x]", true, true},   {"dbo.Orders", "[Orders]", true, true},
  };
  // The retry name is made from the spelling given, before brackets are dropped. "[Orders]"
  // becomes "dbo.[Orders]" and so reaches dbo.Orders, while "[dbo].[x]" becomes "dbo.[dbo].[x]",
  // whose key is dbo.dbo.x: that misses "x" but finds "dbo.dbo.x".
  for (const auto& c : cases) {
    Things things;
    auto stored = things.Add(T(c.stored));
    EXPECT_EQ(things.Exists(T(c.looked), c.recurse), c.found) << c.stored << " / " << c.looked;
    // A miss returns a fresh object instead of null, so comparing with the stored pointer tells a
    // hit from a miss.
    EXPECT_EQ(things.Item(T(c.looked), c.recurse) == stored, c.found) << c.stored << " / " << c.looked;
  }
  PlainThings plain;
  plain.Add(T("dbo.Orders"));
  EXPECT_FALSE(plain.Exists(T("Orders"), true));
}

TEST(KeyedCollection, SecondAddReplacesAndMovesToEnd) {
  Things things;
  auto first = things.Add(T("a"));
  things.Add(T("b"));
  // "A" and "a" are the same key here. The new member takes number 3 and goes to the end, while
  // the replaced object, still held by the caller, keeps number 1.
  auto second = things.Add(T("A"));
  EXPECT_EQ(things.Count(), 2);
  EXPECT_EQ(NamesOf(things), (std::vector<Text>{T("b"), T("A")}));
  EXPECT_EQ(second->IndexKey, 3);
  EXPECT_EQ(first->IndexKey, 1);
  EXPECT_EQ(things.Item(T("a")), second);
}

TEST(KeyedCollection, ItemOfMissingNameIsFreshAndUnstored) {
  Things things;
  things.Add(T("x"));
  auto miss = things.Item(T("missing"), true);
  ASSERT_NE(miss, nullptr);
  EXPECT_EQ(miss->IndexKey, 0);
  EXPECT_EQ(miss->Name, T(""));
  // Each miss returns its own blank object: writing to this one reaches neither the list nor the
  // next miss.
  miss->Name = T("changed");
  EXPECT_EQ(things.Item(T("missing"))->Name, T(""));
  EXPECT_EQ(things.Count(), 1);
  EXPECT_EQ(things.Find(T("missing")), nullptr);

  struct Unstamped : DocumentedObject {};
  KeyedCollection<Unstamped, KeyedDefaults<Unstamped>> unstamped;
  // With no type code given and no number assigned, both halves of the page key are 0.
  EXPECT_EQ(unstamped.Item(T("p"))->IndexKeyString(), T("0_0"));
}

TEST(KeyedCollection, CounterNeverReused) {
  Things things;
  things.Add(T("a"));
  things.Add(T("b"));
  things.RemoveAll();
  EXPECT_EQ(things.Count(), 0);
  // Numbers 1 and 2 stay used up after the list is emptied. Page file names are built from the
  // number, so reusing one would give two objects the same file name.
  EXPECT_EQ(things.Add(T("a"))->IndexKey, 3);
  things.Remove(T("a"));
  EXPECT_EQ(things.Add(T("c"))->IndexKey, 4);
}

TEST(KeyedCollection, EveryRemoveMarksChange) {
  Things things;
  EXPECT_FALSE(things.ContentsChanged());
  // Removing a name that is not there still marks the list as changed.
  things.Remove(T("nothing"));
  EXPECT_TRUE(things.ContentsChanged());
  things.Add(T("a"));
  things.Remove(T("[A]"));
  EXPECT_EQ(things.Count(), 0);
}

TEST(KeyedCollection, RenameThroughOwnerRetryStoresOnce) {
  Things things;
  auto orders = things.Add(T("dbo.Orders"));
  things.Add(T("other"));
  // "Orders" itself is not stored, so the rename reaches dbo.Orders through the retry. The old key
  // must go as the new one is stored, or the count would be 3. The member moves to the end but
  // keeps number 1, so its page key does not change.
  things.Rename(T("Orders"), T("[Sales]"));
  EXPECT_EQ(things.Count(), 2);
  EXPECT_FALSE(things.Exists(T("dbo.Orders")));
  EXPECT_EQ(things.Item(T("Sales")), orders);
  EXPECT_EQ(orders->Name, T("Sales"));
  EXPECT_EQ(orders->CollectionKey, T("Sales"));
  EXPECT_EQ(orders->IndexKey, 1);
  std::vector<Text> order;
  for (const auto& t : things) order.push_back(t->Name);
  EXPECT_EQ(order, (std::vector<Text>{T("other"), T("Sales")}));
}

TEST(KeyedCollection, RenameOntoTakenKeyReplaces) {
  Things things;
  auto a = things.Add(T("a"));
  things.Add(T("b"));
  // "B" matches the stored "b" without regard to case, so that member is dropped and the renamed
  // one takes over its key.
  things.Rename(T("a"), T("B"));
  EXPECT_EQ(things.Count(), 1);
  EXPECT_EQ(things.Item(T("b")), a);
  things.Rename(T("missing"), T("z"));
  EXPECT_EQ(things.Count(), 1);
}

// The same kind with renamed members keeping their place.
struct PlacedThingsPolicy : KeyedDefaults<Thing> {
  static constexpr bool kRenameKeepsPlace = true;
};
using PlacedThings = KeyedCollection<Thing, PlacedThingsPolicy>;

// The store reads each key from its member: a rename must reach the store
// whether it is searched in order or indexed, and whether the member keeps
// its place or moves to the end.
template <class Collection>
void RenameAmong(int members, bool keepsPlace) {
  const std::string where = std::to_string(members) + (keepsPlace ? " members, kept in place" : " members, moved");
  Collection things;
  for (int n = 0; n < members; ++n) things.Add(T("t" + std::to_string(n)));
  const auto renamed = things.Find(T("t1"));
  things.Rename(T("T1"), T("[Renamed]"));
  EXPECT_EQ(things.Find(T("RENAMED")), renamed) << where;
  EXPECT_EQ(things.Find(T("t1")), nullptr) << where;
  EXPECT_EQ(things.Count(), members) << where;
  std::vector<Text> order;
  for (const auto& thing : things) order.push_back(thing->Name);
  // With three members, a moved one ends at position 2, after t0 and t2; one kept in place stays
  // at position 1.
  EXPECT_EQ(order[keepsPlace ? 1 : members - 1], T("Renamed")) << where;
  things.Remove(T("renamed"));
  EXPECT_FALSE(things.Exists(T("Renamed"))) << where;
  EXPECT_EQ(things.Count(), members - 1) << where;
  // The other members must still be found after the rename and the removal, which would fail if
  // the store kept stale positions for them.
  for (int n = 0; n < members; ++n) {
    if (n != 1) {
      EXPECT_TRUE(things.Exists(T("T" + std::to_string(n)))) << where << " t" << n;
    }
  }
}

TEST(KeyedCollection, RenamedMemberIsFoundUnderItsNewKeyOnly) {
  // Runs each policy on a short and a longer list, since the store may be searched in order or
  // through an index.
  for (int members : {3, 40}) {
    RenameAmong<PlainThings>(members, false);
    RenameAmong<PlacedThings>(members, true);
  }
}

TEST(KeyedCollection, CopyKeepsKeyAndNumberAndSharesParts) {
  Things current;
  current.SetCaseSensitive(true);
  current.Add(T("x"));
  auto orders = current.Add(T("Orders"), T("d"));
  orders->Parts->push_back(7);

  Things reference;
  // The key is taken over as it stands, although this list is not case-sensitive and would have
  // made "Orders" from the name. The copy can therefore be found by the hexadecimal text only.
  auto copy = reference.AddCopy(orders);
  EXPECT_NE(copy, orders);
  EXPECT_EQ(copy->CollectionKey, orders->CollectionKey);
  EXPECT_EQ(copy->IndexKey, 2);
  EXPECT_EQ(copy->IndexKeyString(), T("1_2"));
  EXPECT_EQ(copy->Parts, orders->Parts);
  // Stored under the copied (hexadecimal) key, not a new one.
  EXPECT_TRUE(reference.Exists(orders->CollectionKey));
  EXPECT_FALSE(reference.Exists(T("Orders")));
  // The copy brings number 2 with it, and this list's own counter does not move.
  EXPECT_EQ(reference.IndexCounter(), 0);

  auto none = reference.AddCopy(nullptr);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(reference.Count(), 1);
}

}  // namespace
}  // namespace fendrake

namespace fendrake {
namespace {

// A kind with an attribute of its own and one list, written in the
// common order.
struct Written : DocumentedObject {
  Written() : DocumentedObject(kTypeView) {}
  bool Encrypted = false;
  // Null until a test sets it. The second view leaves it so, and no Parts element is written for
  // that view.
  std::shared_ptr<KeyedCollection<Written, KeyedDefaults<Written>>> Parts;

 protected:
  std::string_view ClassName() const override { return "Written"; }
  // These attributes come after the name and before the file, as the expected text shows.
  void WriteOwnAttributes(const XmlNode& element) const override {
    element.setAttribute(platform::T("Encrypted"), XMLBoolean(Encrypted));
  }
  // Lists follow the description and come before the related objects.
  void WriteLists(const XmlNode& element) const override { WriteList(element, "Parts", Parts); }
};
struct WrittenPolicy : KeyedDefaults<Written> {
  static constexpr std::string_view kElementName = "View";
};

class KeyedCollectionXML : public testing::XMLTest {};

TEST_F(KeyedCollectionXML, MembersInCommonOrder) {
  using platform::T;
  KeyedCollection<Written, WrittenPolicy> views;
  auto v = views.Add(T("v1"), T("desc"));
  v->SourceFilename = T("v.sql");
  v->IconIndex = 3;
  v->XMLSource = T("select 1 < 2");
  v->Example = T("ex");
  v->SeeAlsoList()->Add(T("other"), T("4_9"));
  v->Parts = std::make_shared<KeyedCollection<Written, KeyedDefaults<Written>>>();
  // The part is the first in its own list and has the same kind code, so its page key is 4_1,
  // equal to that of the view holding it; no owner suffix was set.
  v->Parts->Add(T("p"));
  views.Add(T("v2"));

  XmlDocument document = GetDocument(false);
  XmlNode root = document.appendChild(document.createElement(T("Views")));
  views.AsXML(root);
  // The source is wrapped in CDATA, so its "<" stays unescaped. The second view shows what is left
  // out when empty (source, example, lists) and what is written regardless, such as the file
  // attribute and the description. Parts use the default element name Item, because only
  // WrittenPolicy names its element View.
  EXPECT_EQ(platform::ToUtf8(root.xml()),
            "<Views>"
            "<View name=\"v1\" Encrypted=\"False\" file=\"v.sql\" ObjectType=\"4\" icon=\"3\" IndexKey=\"4_1\">"
            "<Source><![CDATA[select 1 < 2]]></Source><Example>ex</Example><Description>desc</Description>"
            "<Parts><Item name=\"p\" Encrypted=\"False\" file=\"\" ObjectType=\"4\" icon=\"0\" IndexKey=\"4_1\">"
            "<Description/></Item></Parts>"
            "<RelatedObjects><Object name=\"other\" IndexKey=\"4_9\"/></RelatedObjects></View>"
            "<View name=\"v2\" Encrypted=\"False\" file=\"\" ObjectType=\"4\" icon=\"0\" IndexKey=\"4_2\"><Description/></View>"
            "</Views>");
}

}  // namespace
}  // namespace fendrake

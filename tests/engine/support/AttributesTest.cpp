#include "fendrake/Attributes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace fendrake;
using platform::T;

namespace {

Text Keys(const Attributes& list) {
  Text out;
  for (const auto& item : list.Items()) out += item->Key + U"|";
  return out;
}

Text ManyRecords(int count) {
  Text text;
  for (int i = 0; i < count; ++i) text += T("k") + platform::ToText(i) + T("=v\r\n");
  return text;
}

}  // namespace

TEST(AttributesTest, ReadingKeepsLastOfSameKeyAndWritesBack) {
  Attributes list;
  list.SetAttributeString(U"a=1\r\nb=x=y\r\nA=2");
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(Keys(list), U"b|A|");
  EXPECT_EQ(list.Item(U"a")->Value, U"2");
  EXPECT_EQ(list.Item(U"b")->Value, U"x=y");
  EXPECT_EQ(list.AttributeString(), U"b=x=y\r\nA=2\r\n");
  EXPECT_FALSE(list.ContentsChanged());
}

TEST(AttributesTest, ReadingSkipsRecordsWithoutKeyOrDelimiter) {
  struct Case {
    Text text;
    Text expected;
  } cases[] = {
      {U"", U""},
      {U"\r\n\r\n", U""},
      {U"=v\r\nnodelim\r\nk=v", U"k=v\r\n"},
      {U"  k  =  v  \r\n", U"k=v\r\n"},
      {U" =v\r\n", U"=v\r\n"},  // the key is tested before cleaning
      {U"k=line1\r\nline2\r\n", U"k=line1\r\n"},
  };
  for (const auto& c : cases) {
    Attributes list;
    list.SetAttributeString(c.text);
    EXPECT_EQ(list.AttributeString(), c.expected) << platform::ToUtf8(c.text);
  }
}

TEST(AttributesTest, ProjectFileDelimitersAreSettable) {
  Attributes list;
  list.SetFieldDelimiterToken(U"\u00B4");
  list.SetRecordDelimiterToken(U"\u00B5");
  list.SetAttributeString(U"Dialect\u00B41\u00B5Tabs\u00B4=3\u00B5");
  EXPECT_EQ(list.Item(U"tabs")->Value, U"=3");
  EXPECT_EQ(list.AttributeString(), U"Dialect\u00B41\u00B5Tabs\u00B4=3\u00B5");
}

TEST(AttributesTest, CleaningCutsToAttributeLengthWhileTrimStringHolds) {
  const Text longValue(300, U'v');
  Attributes list;
  list.Add(U"k", longValue);
  EXPECT_EQ(list.Item(U"k")->Value, Text(255, U'v'));
  list.Add(Text(300, U'k'), U"x");
  EXPECT_TRUE(list.Exists(Text(260, U'k')));  // look-ups are cut the same way

  Attributes whole;
  whole.SetTrimString(false);
  whole.Add(U"k", longValue);
  EXPECT_EQ(whole.Item(U"k")->Value, longValue);
}

TEST(AttributesTest, LoweringAttributeLengthEmptiesTheList) {
  Attributes list;
  list.Add(U"a", U"1");
  list.SetAttributeLength(100000);
  EXPECT_EQ(list.Count(), 1);
  list.SetAttributeLength(100);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.AttributeLength(), 100);
}

TEST(AttributesTest, CaseSensitiveListsKeepKeysApart) {
  Attributes folded;
  folded.Add(U"Abc", U"1");
  folded.Add(U"ABC", U"2");
  EXPECT_EQ(folded.Count(), 1);
  EXPECT_EQ(folded.Item(U"abc")->Value, U"2");

  Attributes exact;
  exact.SetCaseSensitive(true);
  exact.Add(U"Abc", U"1");
  exact.Add(U"ABC", U"2");
  EXPECT_EQ(exact.Count(), 2);
  EXPECT_EQ(exact.Item(U"Abc")->CollectionKey, U"416263");
  EXPECT_EQ(exact.Item(U"ABC")->Value, U"2");
  EXPECT_FALSE(exact.Exists(U"abc"));
}

TEST(AttributesTest, ItemsAreSharedAndMissesAreBlank) {
  Attributes list;
  list.Add(U"counter", U"1");
  list.Item(U"counter")->Value = U"2";
  EXPECT_EQ(list.Item(U"COUNTER")->Value, U"2");

  auto missing = list.Item(U"none");
  EXPECT_TRUE(missing->Key.empty() && missing->Value.empty() && missing->CollectionKey.empty());
  EXPECT_EQ(list.Count(), 1);
}

TEST(AttributesTest, ContentsChangedFollowsChangesAndReads) {
  Attributes list;
  EXPECT_FALSE(list.ContentsChanged());
  list.Remove(U"missing");
  EXPECT_TRUE(list.ContentsChanged());
  list.SetAttributeString(U"a=1");
  EXPECT_FALSE(list.ContentsChanged());
  list.AppendAttributeString(U"A=3\r\nb=2");
  EXPECT_TRUE(list.ContentsChanged());
  EXPECT_EQ(list.AttributeString(), U"A=3\r\nb=2\r\n");
  list.Remove(U" a ");
  EXPECT_EQ(Keys(list), U"b|");
}

TEST(AttributesTest, ReplacedItemMovesToTheEnd) {
  Attributes list;
  list.Add(U"a", U"1");
  list.Add(U"b", U"2");
  list.Add(U"c", U"3");
  list.Add(U"A", U"4");
  list.Remove(U"b");
  EXPECT_EQ(Keys(list), U"c|A|");
}

TEST(AttributesTest, ReadsMoreThan32768Records) {
  Attributes list;
  list.SetAttributeString(ManyRecords(40000));
  EXPECT_EQ(list.Count(), 40000);
  EXPECT_EQ(list.Item(U"k39999")->Value, U"v");
}

TEST(AttributesTest, RemovalStaysCorrectAtScale) {
  Attributes list;
  list.SetAttributeString(ManyRecords(100000));
  for (int i = 0; i < 100000; i += 2) list.Remove(T("K") + platform::ToText(i));
  EXPECT_EQ(list.Count(), 50000);
  EXPECT_EQ(list.Items().front()->Key, U"k1");
  EXPECT_FALSE(list.Exists(U"k99998"));
}

// Removals leave gaps that are closed now and then: order, look-ups,
// replacements and copies stay right across them.
TEST(AttributesTest, OrderAndLookUpsHoldAcrossManyRemovals) {
  Attributes list;
  for (int i = 0; i < 1000; ++i) list.Add(T("k") + platform::ToText(i), platform::ToText(i));
  for (int i = 999; i >= 0; --i) {
    if (i % 3 != 0) list.Remove(T("K") + platform::ToText(i));
  }
  list.Add(U"k3", U"again");  // a replaced item moves to the end
  list.Add(U"k2", U"back");   // a removed key comes back last
  ASSERT_EQ(list.Count(), 335);
  const auto items = list.Items();
  EXPECT_EQ(items[0]->Key, U"k0");
  EXPECT_EQ(items[1]->Key, U"k6");
  EXPECT_EQ(items[332]->Key, U"k999");
  EXPECT_EQ(items[333]->Key, U"k3");
  EXPECT_EQ(items[334]->Key, U"k2");
  for (int i = 0; i < 1000; ++i) {
    EXPECT_EQ(list.Exists(T("k") + platform::ToText(i)), i % 3 == 0 || i == 2) << i;
  }
  EXPECT_EQ(list.Item(U"K3")->Value, U"again");
  EXPECT_EQ(list.Item(U"k999")->Value, U"999");
  list.AppendAttributeString(U"k6=six\r\nnew=1\r\n");
  EXPECT_EQ(list.Count(), 336);
  EXPECT_EQ(list.Item(U"k6")->Value, U"six");
  EXPECT_EQ(list.Items().back()->Key, U"new");
  EXPECT_EQ(list.Items().front()->Key, U"k0");
}

// A small list that is added to and removed from many times over: the
// places removed items leave in the index neither hide the keys stored past
// them nor fill the index until a look-up never ends. A plain map of folded
// keys says what the list must hold at every step.
TEST(AttributesTest, LongChurnKeepsLookUpsRight) {
  Attributes list;
  std::map<std::string, std::string> expected;
  uint32_t seed = 7;
  for (int step = 0; step < 60000; ++step) {
    seed = seed * 1103515245u + 12345u;
    const int n = static_cast<int>((seed >> 8) % 24);
    const std::string key = "Key" + std::to_string(n);
    if ((seed >> 20) % 3 == 0) {
      list.Remove(T(key));
      expected.erase(key);
    } else {
      list.Add(T(key), platform::ToText(step));
      expected[key] = std::to_string(step);
    }
    if (step % 997 != 0) continue;
    ASSERT_EQ(list.Count(), static_cast<int32_t>(expected.size())) << step;
    for (int k = 0; k < 24; ++k) {
      const std::string probe = "KEY" + std::to_string(k);
      const auto hit = expected.find("Key" + std::to_string(k));
      ASSERT_EQ(list.Exists(T(probe)), hit != expected.end()) << step << " " << probe;
      if (hit != expected.end()) {
        EXPECT_EQ(list.Item(T(probe))->Value, T(hit->second));
      }
    }
  }
}

TEST(AttributesTest, SortByKeyIsCaseInsensitiveAndStable) {
  Attributes list;
  list.SetCaseSensitive(true);
  list.SetAttributeString(U"b=1\r\nB=2\r\na=3\r\nC=4\r\n");
  list.SetAttributeString(list.AttributeString());  // reset ContentsChanged
  list.SortByKey(enumSortOrder::eAscending);
  EXPECT_EQ(Keys(list), U"a|b|B|C|");
  EXPECT_TRUE(list.ContentsChanged());
  list.SortByKey(enumSortOrder::eDescending);
  EXPECT_EQ(Keys(list), U"C|b|B|a|");
}

TEST(AttributesTest, SortByKeyHasNoLengthLimit) {
  Attributes list;
  list.SetTrimString(false);
  const Text longKey = Text(5000, U'z');
  const Text longValue = Text(1000001, U'v');
  list.Add(longKey, longValue);
  list.Add(U"a", U"1");
  list.SortByKey(enumSortOrder::eAscending);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Items().back()->Key, longKey);
  EXPECT_EQ(list.Items().back()->Value.size(), longValue.size());
}

TEST(AttributesTest, SortByKeyDoesNothingWhenNotSortableOrEmpty) {
  Attributes list;
  list.SortByKey(enumSortOrder::eAscending);
  EXPECT_FALSE(list.ContentsChanged());
  list.SetAttributeString(U"b=1\r\na=2");
  list.SetSortable(false);
  list.SortByKey(enumSortOrder::eAscending);
  EXPECT_EQ(Keys(list), U"b|a|");
  EXPECT_FALSE(list.ContentsChanged());
}

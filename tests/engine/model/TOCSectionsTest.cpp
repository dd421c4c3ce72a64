/*
 * Checks a collection of sections whose keys name a path, its levels joined by two underscores.
 * The tests fill a collection with Add, change it by sorting, by filling in ancestors or by
 * removing a subtree, and compare the keys in stored order through KeysOf and Texts. Item finds a
 * section by its trimmed name and ignores case unless the collection is case sensitive. SortByKey
 * and EnsureContinuity change the collection they are called on, so the order of calls within a
 * test matters.
 */
#include "engine/model/TOCSections.h"

#include <gtest/gtest.h>

#include <vector>

namespace fendrake {
namespace {

using platform::T;

// Reads Key and not CollectionKey, so a case-sensitive collection also shows its readable names
// here and not their hexadecimal form.
std::vector<Text> KeysOf(const std::vector<TOCSectionPtr>& sections) {
  std::vector<Text> keys;
  for (const auto& s : sections) keys.push_back(s->Key);
  return keys;
}
std::vector<Text> KeysOf(const TOCSections& sections) { return KeysOf(sections.Members()); }
std::vector<Text> Texts(std::initializer_list<const char*> items) {
  std::vector<Text> out;
  for (const char* s : items) out.push_back(T(s));
  return out;
}

TEST(TOCSections, ItemOfMissingKeyIsUnstoredDefault) {
  TOCSections sections;
  // A miss gives a default section, not null, and the look-up must not store it: the count stays
  // 0.
  auto missing = sections.Item(T("Views"));
  EXPECT_TRUE(missing->ShowLinks);
  EXPECT_EQ(missing->Key, T(""));
  EXPECT_EQ(missing->Value, T(""));
  EXPECT_FALSE(sections.Exists(T("Views")));
  EXPECT_EQ(sections.Count(), 0);
}

TEST(TOCSections, AddTrimsAndReplaces) {
  TOCSections sections;
  sections.Add(T("Views"), T("first"), false, kLeadNone);
  sections.Add(T("Tables"), T(""), false, kLeadNone);
  // Trimmed, " Views " equals the first key, so the new section replaces that one and goes to the
  // end, behind Tables.
  auto second = sections.Add(T(" Views "), T(" second "), true, kLeadSorted);
  EXPECT_EQ(sections.Count(), 2);
  EXPECT_EQ(KeysOf(sections), Texts({"Tables", "Views"}));
  EXPECT_EQ(sections.Item(T("views")), second);
  EXPECT_EQ(second->Key, T("Views"));
  EXPECT_EQ(second->CollectionKey, T("Views"));
  EXPECT_EQ(second->Value, T("second"));
  EXPECT_TRUE(second->DataSorted);
  EXPECT_EQ(second->LeadFixedContent, kLeadSorted);
}

TEST(TOCSections, CaseSensitiveKeysAreHex) {
  TOCSections sections;
  sections.SetCaseSensitive(true);
  auto upper = sections.Add(T("Views"), T(""), false, kLeadNone);
  sections.Add(T("views"), T(""), false, kLeadNone);
  EXPECT_EQ(sections.Count(), 2);
  // Two hexadecimal digits per character: V is 56, i 69, e 65, w 77, s 73. The look-up below must
  // trim before it encodes, or the leading blank would become part of the key.
  EXPECT_EQ(upper->CollectionKey, T("5669657773"));
  EXPECT_EQ(sections.Item(T(" Views")), upper);
}

TEST(TOCSections, AddSectionKeepsCollectionKeyAndAllFields) {
  TOCSections source;
  auto s = source.Add(T("A"), T("v"), true, kLeadUnsorted);
  s->ShowLinks = false;
  s->FolderName = T("f");
  s->DataName = T("d");
  s->DisplayText = T("Caption");
  // Changed after the add, so that the key it is stored under no longer follows from Key. The copy
  // must be filed under this text, while its Key stays "A".
  s->CollectionKey = T("stored as");
  TOCSections target;
  target.AddSections(source);
  ASSERT_EQ(target.Count(), 1);
  auto copy = target.Item(T("stored as"));
  EXPECT_NE(copy, s);
  EXPECT_EQ(copy->Key, T("A"));
  EXPECT_FALSE(copy->ShowLinks);
  EXPECT_EQ(copy->FolderName, T("f"));
  EXPECT_EQ(copy->DisplayText, T("Caption"));
}

TEST(TOCSections, SortByKey) {
  TOCSections sections;
  sections.SetCaseSensitive(true);  // so that A and a are two sections
  for (const char* key : {"b", "A", "a", "C"}) sections.Add(T(key), T(""), false, kLeadNone);
  auto b = sections.Item(T("b"));
  b->ShowLinks = false;
  b->FolderName = T("folder");
  b->DataName = T("data");
  b->DisplayText = T("Bee");

  // While sorting is switched off, SortByKey leaves the stored order alone.
  sections.SetSortable(false);
  sections.SortByKey(enumSortOrder::eAscending);
  EXPECT_EQ(KeysOf(sections), Texts({"b", "A", "a", "C"}));

  sections.SetSortable(true);
  sections.SortByKey(enumSortOrder::eDescending);
  // Stable: A and a keep their stored order in both directions.
  EXPECT_EQ(KeysOf(sections), Texts({"C", "b", "A", "a"}));
  sections.SortByKey(enumSortOrder::eAscending);
  EXPECT_EQ(KeysOf(sections), Texts({"A", "a", "b", "C"}));
  // Looked up again, so that the checks read what the collection holds after both sorts, whichever
  // object that is.
  auto sortedB = sections.Item(T("b"));
  EXPECT_FALSE(sortedB->ShowLinks);
  EXPECT_EQ(sortedB->FolderName, T("folder"));
  EXPECT_EQ(sortedB->DataName, T("data"));
  EXPECT_EQ(sortedB->DisplayText, T("Bee"));

  TOCSections empty;
  empty.SortByKey(enumSortOrder::eAscending);
  EXPECT_EQ(empty.Count(), 0);
}

TEST(TOCSections, EnsureContinuityCreatesAncestors) {
  TOCSections sections;
  auto a = sections.Add(T("A"), T("Alpha"), true, kLeadUnsorted);
  a->ChildDescription = T("Sub of %s");
  // A__B takes A's child description with "x" put in for %s, and inherits the description itself,
  // still with its %s. That is why A__B__C, made from A__B, reads "Sub of x" as well.
  sections.EnsureContinuity(T("A__B__C"), T("x"));
  EXPECT_EQ(KeysOf(sections), Texts({"A", "A__B", "A__B__C"}));
  for (const char* key : {"A__B", "A__B__C"}) {
    auto s = sections.Item(T(key));
    EXPECT_EQ(s->Value, T("Sub of x")) << key;
    EXPECT_EQ(s->ChildDescription, T("Sub of %s")) << key;
    EXPECT_TRUE(s->DataSorted) << key;
    EXPECT_EQ(s->LeadFixedContent, kLeadUnsorted) << key;
  }
  // Without a child description the parent's value is passed on.
  sections.EnsureContinuity(T("N__M"), T("x"));
  // N was not there either, so the value handed down to N__M is an empty one.
  EXPECT_EQ(sections.Item(T("N__M"))->Value, T(""));
  const auto count = sections.Count();
  // Differs from A__B in case alone, so both levels are found and nothing is added.
  sections.EnsureContinuity(T("a__b"), T("y"));
  EXPECT_EQ(sections.Count(), count);
}

TEST(TOCSections, EnsureContinuityRebuildAdoptsCaseAndFillsGaps) {
  TOCSections sections;
  sections.Add(T("Views"), T("all views"), false, kLeadNone);
  sections.Add(T("views__Enc"), T("encrypted"), true, kLeadNone);
  sections.Add(T("Tables__Archive"), T("old"), false, kLeadNone);
  // An empty key goes over the whole collection: views__Enc takes the spelling of its parent
  // Views, and Tables is put in ahead of Tables__Archive. Sections already there keep their own
  // value and sorting.
  sections.EnsureContinuity(T(""), T(""));
  EXPECT_EQ(KeysOf(sections), Texts({"Views", "Views__Enc", "Tables", "Tables__Archive"}));
  auto enc = sections.Item(T("Views__Enc"));
  EXPECT_EQ(enc->Key, T("Views__Enc"));
  EXPECT_EQ(enc->Value, T("encrypted"));
  EXPECT_TRUE(enc->DataSorted);
}

TEST(TOCSections, RemoveSubtreeStopsAtTheKey) {
  TOCSections sections;
  for (const char* key : {"Tables", "tables__Temp", "Tables__Temp__Old", "TablesArchive", "Views"}) {
    sections.Add(T(key), T(""), false, kLeadNone);
  }
  // The match ignores case and needs the separator after the key: tables__Temp goes, TablesArchive
  // stays.
  sections.RemoveSubtree(T("Tables"));
  EXPECT_EQ(KeysOf(sections), Texts({"TablesArchive", "Views"}));
}

TEST(TOCSections, SectionsBelowInKeyOrder) {
  TOCSections sections;
  for (const char* key : {"Views", "views__b", "ViewsX", "Views__A", "Views__A__1", "Tables__A"}) {
    sections.Add(T(key), T(""), false, kLeadNone);
  }
  // Views itself and ViewsX are left out. The result is in key order without regard to case, so
  // views__b comes last though it was added before the others.
  EXPECT_EQ(KeysOf(sections.SectionsBelow(T("Views"))), Texts({"Views__A", "Views__A__1", "views__b"}));
  EXPECT_TRUE(sections.SectionsBelow(T("Missing")).empty());
}

TEST(TOCSections, LongKeysAreKept) {
  TOCSections sections;
  const Text key(10000, U'k');
  const Text value(2000000, U'v');
  sections.Add(key, value, false, kLeadNone);
  sections.SortByKey(enumSortOrder::eAscending);
  ASSERT_EQ(sections.Count(), 1);
  EXPECT_EQ(sections.Item(key)->Value.size(), value.size());
}

}  // namespace
}  // namespace fendrake

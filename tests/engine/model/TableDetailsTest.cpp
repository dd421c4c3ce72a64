/*
 * Exercises the table collection: which tables Add stores, how the running number becomes a page
 * key, how names are looked up and what AddTable carries into a second collection. Most tests fill
 * a fresh TableDetails through Add, change the table it returns and read it back by Item. The page
 * key links these steps, since it joins a leading 2, the number Add gave and an optional owner
 * suffix, and then names the page and its link. The last test covers the function that turns
 * quoted identifiers into bracketed ones.
 */
#include "engine/model/TableDetails.h"

#include <gtest/gtest.h>

#include "engine/model/BlockStyleIdentifiers.h"

namespace fendrake {
namespace {

using platform::T;

// With code 0 the locality follows from the name: one # gives 2, ## gives 3, @ gives 4 and a plain
// name 1. The # is recognised behind an owner and brackets too. A known code is taken as given,
// and an unknown one such as 9 yields 1 although the name starts with #.
TEST(TableDetails, AddStoresTemporaryTablesOnlyWhenAllowed) {
  struct Case {
    const char* name;
    bool allowTemp;
    int32_t locality;
    bool stored;
    int32_t expectedLocality;
  } cases[] = {
      {"#work", false, 0, false, 1},
      {"#work", true, 0, true, 2},
      {"##shared", true, 0, true, 3},
      {"[dbo].[#work]", true, 0, true, 2},
      {"@t", true, 4, true, 4},
      {"@t", true, 0, true, 4},
      {"Orders", false, 0, true, 1},
      {"#given", true, 9, true, 1},  // an unknown code leaves the default
  };
  for (const auto& c : cases) {
    TableDetails tables;
    auto table = tables.Add(T(c.name), T(""), c.allowTemp, c.locality);
    // A refused table is not counted, yet Add still returns a readable blank one with locality 1,
    // an empty name and key 0, so a caller cannot recognise a refusal by a null result.
    EXPECT_EQ(tables.Count(), c.stored ? 1 : 0) << c.name;
    EXPECT_EQ(table->Locality, c.expectedLocality) << c.name;
    // The counter moves and the change flag is set whether or not the table was stored.
    EXPECT_EQ(tables.IndexCounter(), 1) << c.name;
    EXPECT_TRUE(tables.ContentsChanged()) << c.name;
    if (!c.stored) {
      EXPECT_EQ(table->Name, T("")) << c.name;
      EXPECT_EQ(table->IndexKey, 0) << c.name;
    }
  }
}

TEST(TableDetails, RefusedTemporaryTableStillUsesUpItsNumber) {
  TableDetails tables;
  tables.Add(T("#work"), T(""), false, 0);
  auto orders = tables.Add(T("[dbo].[Orders]"), T("all 'open' orders"), false, 0);
  // #work took number 1 without being stored, so Orders is number 2 and its key is 2_2.
  EXPECT_EQ(orders->IndexKeyString(), T("2_2"));
  EXPECT_EQ(orders->Name, T("dbo.Orders"));
  EXPECT_EQ(orders->Description, T("all 'open' orders"));
  // With the second argument true, the full name, the bare name and the bracketed name all lead to
  // the same table.
  for (const char* name : {"dbo.Orders", "Orders", "[Orders]"}) {
    EXPECT_EQ(tables.Item(T(name), true), orders) << name;
  }
  // With false the owner is not supplied, so the bare name misses dbo.Orders, and Item answers
  // with a blank table.
  EXPECT_FALSE(tables.Exists(T("Orders"), false));
  EXPECT_EQ(tables.Item(T("Orders"), false)->Name, T(""));
}

TEST(TableDetails, PageKeyOfALocalTableCarriesItsOwner) {
  TableDetails tables;
  tables.Add(T("#a"), T(""), true, 0);
  auto table = tables.Add(T("#b"), T(""), true, 0);
  // #b is the second table, so its key starts as 2_2, and the suffix makes it 2_2_1_7. Without the
  // suffix, table number 2 of another owner would get the same page name.
  table->SetIndexKeySuffix(OwnerSuffix(T("1_7")));
  EXPECT_EQ(table->IndexKeyString(), T("2_2_1_7"));
  EXPECT_EQ(table->HTMLFileName(), T("2_2_1_7.html"));
  EXPECT_EQ(table->HRef(), T("<a href=\"2_2_1_7.html\">#b</a>"));
}

TEST(TableDetails, AddTableCopiesItsFieldsAndSharesItsLists) {
  TableDetails current;
  // This table makes #t number 2. Renumbering in the empty reference collection would give 1, so
  // the key 2_2_1_3 below shows that number and suffix are both copied.
  current.Add(T("first"), T(""), true, 1);
  auto t = current.Add(T("#t"), T("d"), true, 0);
  t->Override = true;
  t->Source = T("create table #t (a int)");
  t->SourceFilename = T("t.sql");
  t->DefaultNull = true;
  t->PageHeader = T("head");
  t->Example = T("ex");
  t->SeeAlso = T("a;b");
  t->IconIndex = 12;
  t->ExRef = T("r");
  t->EMSource = T("em");
  t->Exclude = true;
  t->SetIndexKeySuffix(T("_1_3"));
  t->XMLSource = T("xml");
  t->SeeAlsoList()->Add(T("x"), T("1_1"));
  t->Columns()->Add(T("a"), T(""));
  t->GrantPermissions();

  TableDetails reference;
  auto copy = reference.AddTable(t);
  EXPECT_NE(copy, t);
  EXPECT_EQ(reference.Item(T("#t"), false), copy);
  // AddTable keeps the number of the original and leaves the counter of the receiving collection
  // alone.
  EXPECT_EQ(reference.IndexCounter(), 0);
  EXPECT_EQ(copy->IndexKeyString(), T("2_2_1_3"));
  EXPECT_EQ(copy->Name, T("#t"));
  EXPECT_EQ(copy->Description, T("d"));
  EXPECT_EQ(copy->Locality, 2);
  EXPECT_TRUE(copy->Override);
  EXPECT_EQ(copy->Source.text(), t->Source.text());
  EXPECT_EQ(copy->SourceFilename, T("t.sql"));
  EXPECT_TRUE(copy->DefaultNull);
  EXPECT_EQ(copy->PageHeader, T("head"));
  EXPECT_EQ(copy->Example, T("ex"));
  EXPECT_EQ(copy->SeeAlso, T("a;b"));
  EXPECT_EQ(copy->IconIndex, 12);
  EXPECT_EQ(copy->ExRef, T("r"));
  EXPECT_EQ(copy->EMSource, T("em"));
  EXPECT_TRUE(copy->Exclude);
  // Lists are shared, also those the original had not read yet.
  EXPECT_EQ(copy->Columns(), t->Columns());
  EXPECT_EQ(copy->Constraints(), t->Constraints());
  EXPECT_EQ(copy->Indicies(), t->Indicies());
  EXPECT_EQ(copy->Triggers(), t->Triggers());
  EXPECT_EQ(copy->ReferingTable(), t->ReferingTable());
  EXPECT_EQ(copy->DataSourceIn(), t->DataSourceIn());
  EXPECT_EQ(copy->DataModifiedBy(), t->DataModifiedBy());
  EXPECT_EQ(copy->DefinedSynonyms(), t->DefinedSynonyms());
  EXPECT_EQ(copy->UsedByReports(), t->UsedByReports());
  // Not carried.
  EXPECT_NE(copy->GrantPermissions(), t->GrantPermissions());
  // The list held one entry in the original and starts empty in the copy, although the SeeAlso
  // text was copied.
  EXPECT_EQ(copy->SeeAlsoList()->Count(), 0);
  EXPECT_EQ(copy->XMLSource, T(""));

  // A null table yields a blank one and stores nothing, so the count stays at 1.
  EXPECT_EQ(reference.AddTable(nullptr)->Name, T(""));
  EXPECT_EQ(reference.Count(), 1);
}

TEST(TableDetails, SecondAddReplacesTheFirst) {
  TableDetails tables;
  auto first = tables.Add(T("Orders"), T("one"), true, 0);
  tables.Add(T("Lines"), T(""), true, 0);
  // Brackets do not make a different key, so this replaces the first Orders. The new table takes
  // the next number, 3, and stands last in the member order instead of inheriting the old place.
  auto second = tables.Add(T("[Orders]"), T("two"), true, 0);
  EXPECT_EQ(tables.Count(), 2);
  EXPECT_EQ(tables.Item(T("Orders"), true), second);
  EXPECT_EQ(second->IndexKey, 3);
  EXPECT_EQ(tables.Members().back(), second);
  EXPECT_NE(first, second);
}

// Each kind of quote has its own count: odd ones open and even ones close. A quote directly before
// its twin stays and is not counted. In "a""b" c the first becomes [, the second stays, the third
// counts as two and becomes ], and the fourth counts as three and becomes [.
TEST(TableDetails, QuotedIdentifiersBecomeBracketed) {
  struct Case {
    const char* what;
    const char* text;
    const char* expected;
  } cases[] = {
      {"double quotes", "\"Order Details\"", "[Order Details]"},
      {"owner and name", "\"dbo\".\"Orders\"", "[dbo].[Orders]"},
      {"single quotes after the double ones, counted afresh", "\"a\" 'b' \"c", "[a] [b] [c"},
      {"a quote before its twin stays, the twin counts", "\"a\"\"b\" c", "[a\"]b[ c"},
      {"an opening quote at the very end stays", "x\"", "x\""},
      {"a closing quote at the very end closes", "x \"y\"", "x [y]"},
      {"a pair at the end: the first before its twin, the second opens nothing", "''", "''"},
      {"a single quote inside brackets counts too", "\"it's\"", "[it[s]"},
      {"no quotes", "[Orders]", "[Orders]"},
      {"empty", "", ""},
      {"other characters are kept", "\"\u00C4\u20AC\" 'x\r\ny'", "[\u00C4\u20AC] [x\r\ny]"},
  };
  for (const Case& c : cases) {
    const Text converted = ConvertOldIdentifersToBlockStyle(T(c.text));
    EXPECT_EQ(converted, T(c.expected)) << c.what;
    // Characters are replaced one for one, so the length never changes in these cases.
    EXPECT_EQ(converted.size(), T(c.text).size()) << c.what;
  }
  // A long run of alternating quotes is converted in one pass.
  Text many;
  for (int i = 0; i < 100000; ++i) many += U"\"a";
  const Text converted = ConvertOldIdentifersToBlockStyle(many);
  EXPECT_EQ(converted.substr(0, 6), T("[a]a[a"));
  EXPECT_EQ(converted.size(), many.size());
}

}  // namespace
}  // namespace fendrake

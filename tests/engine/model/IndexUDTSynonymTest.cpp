/*
 * Checks the keyed lists of indexes, UDTs and synonyms through their public calls: a member is
 * added under a key, its fields are set by hand, and it is then looked up, copied or renamed. The
 * page keys expected are a kind code and the member's number in its list, joined by an underscore:
 * 5 for indexes, 7 for UDTs, 13 for synonyms. The copying tests build a second list and compare
 * the copy with its source, to show which parts are shared and which are left behind.
 */
#include <gtest/gtest.h>

#include "engine/model/IndexDetails.h"
#include "engine/model/SynonymDetails.h"
#include "engine/model/UDTDetails.h"

namespace fendrake {
namespace {

using platform::T;

TEST(IndexDetails, SameIndexNameOnTwoTablesIsKeptTwice) {
  IndexDetails indices;
  IndexDetailPtr orders = indices.Add(IndexKeyName(T("Orders"), T("IX_Date")), T("by date"));
  orders->Name = T("IX_Date");
  // The table is part of the key, so this becomes Invoices.IX_Date with number 2 and does not
  // replace the first IX_Date.
  IndexDetailPtr invoices = indices.Add(IndexKeyName(T("Invoices"), T("IX_Date")), {});
  invoices->Name = T("IX_Date");
  EXPECT_EQ(indices.Count(), 2);
  EXPECT_EQ(indices.Item(T("Orders.IX_Date"))->Description, T("by date"));
  EXPECT_EQ(orders->IndexKeyString(), T("5_1"));
  EXPECT_EQ(invoices->HTMLFileName(), T("5_2.html"));
  // An index has no link of its own.
  EXPECT_EQ(orders->HRef(), T(""));
  EXPECT_TRUE(indices.ContentsChanged());
}

TEST(IndexDetails, OwnerRetryPrefixesTheWholeKey) {
  IndexDetails indices;
  indices.Add(T("dbo.Orders.IX_Date"), {})->Name = T("IX_Date");
  // Orders.IX_Date is not stored; the retry puts "dbo." before the whole key, not before the index
  // part, and finds dbo.Orders.IX_Date.
  EXPECT_EQ(indices.Item(T("Orders.IX_Date"), true)->Name, T("IX_Date"));
  EXPECT_FALSE(indices.Exists(T("Orders.IX_Date")));
  EXPECT_EQ(indices.Item(T("Orders.IX_Other"), true)->IndexKey, 0);
}

TEST(IndexDetails, AddIndexSharesColumnsAndKeepsPageKey) {
  IndexDetails current;
  IndexDetailPtr index = current.Add(T("[dbo].[Orders].[IX_Date]"), {});
  index->Name = T("IX_Date");
  index->Unique = true;
  index->Clustering = 1;
  index->Columns()->Add(T("OrderDate DESC"), {});
  index->SeeAlsoList()->Add(T("x"), T("1_1"));
  index->XMLSource = T("<x/>");
  IndexDetails reference;
  IndexDetailPtr copy = reference.AddIndex(index);
  EXPECT_EQ(copy->IndexKeyString(), index->IndexKeyString());
  EXPECT_TRUE(copy->Unique);
  // Compares pointers: both members hold one column list, so a column added through either shows
  // in both.
  EXPECT_EQ(copy->Columns(), index->Columns());
  EXPECT_EQ(copy->SeeAlsoList()->Count(), 0);
  EXPECT_EQ(copy->XMLSource, T(""));
  EXPECT_TRUE(reference.Exists(T("dbo.Orders.IX_Date")));
  // A null source still gives a usable member, numbered 0, but stores nothing, so the count stays
  // at 1.
  EXPECT_EQ(reference.AddIndex(nullptr)->IndexKey, 0);
  EXPECT_EQ(reference.Count(), 1);
}

TEST(UDTDetails, OwnerRetryAndCopy) {
  UDTDetails types;
  UDTDetailPtr phone = types.Add(T("Phone"), T("a phone number"));
  phone->Name = T("Phone");
  phone->BaseTypeName = T("varchar(20)");
  phone->PageHeader = T("Head");
  phone->ReferencingTables()->Add(T("Customers"), {});
  EXPECT_EQ(types.Item(T("dbo.Phone"), true)->Name, T("Phone"));
  EXPECT_FALSE(types.Exists(T("dbo.Phone"), false));
  EXPECT_EQ(phone->HRef(), T("<a class='clsLink' href=\"7_1.html\">Phone</a>"));

  UDTDetails reference;
  UDTDetailPtr copy = reference.AddUDT(phone);
  EXPECT_EQ(copy->PageHeader, T("Head"));
  EXPECT_EQ(copy->ReferencingTables(), phone->ReferencingTables());
  EXPECT_EQ(copy->ReferencingViews(), phone->ReferencingViews());

  // A second definition replaces the first under a new number.
  types.Add(T("Phone"), {})->Name = T("Phone");
  EXPECT_EQ(types.Count(), 1);
  // The first Phone took number 1. The empty base type below shows that a new member was made, not
  // the old one updated.
  EXPECT_EQ(types.Item(T("Phone"))->IndexKey, 2);
  EXPECT_EQ(types.Item(T("Phone"))->BaseTypeName, T(""));
}

TEST(SynonymDetails, KeysLinksAndCopy) {
  SynonymDetails synonyms;
  SynonymDetailPtr last;
  for (const char* name : {"s1", "s2", "s3", "s4", "dbo.s"}) {
    last = synonyms.Add(T(name), {});
    last->Name = T(name);
  }
  EXPECT_EQ(last->IndexKeyString(), T("13_5"));
  last->BaseObject = T("dbo.Orders");
  // Without a page key for the base object the link falls back to its bare name.
  EXPECT_EQ(last->BaseObjectHRef(), T("dbo.Orders"));
  last->BaseObjectIndexKey = T("2_4");
  EXPECT_EQ(last->BaseObjectHRef(), T("<a class='clsLink' href=\"2_4.html\">dbo.Orders</a>"));
  EXPECT_EQ(synonyms.Item(T("s"), true)->Name, T("dbo.s"));

  last->GrantPermissions()->Add(T("SELECT"), {});
  SynonymDetails reference;
  SynonymDetailPtr copy = reference.AddSynonym(last);
  EXPECT_EQ(copy->GrantPermissions(), last->GrantPermissions());
  EXPECT_EQ(copy->UsedByReports(), last->UsedByReports());
  EXPECT_EQ(copy->BaseObjectIndexKey, T("2_4"));

  synonyms.Rename(T("dbo.s"), T("dbo.t"));
  EXPECT_TRUE(synonyms.Exists(T("dbo.t")));
  EXPECT_FALSE(synonyms.Exists(T("dbo.s")));
}

}  // namespace
}  // namespace fendrake

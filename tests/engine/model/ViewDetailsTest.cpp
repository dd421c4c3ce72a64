/*
 * Exercises the view collection, which holds both views and common table expressions. Add leaves
 * the object type at 0, and the creator's choice of type then decides the first part of the page
 * key: 4 for a view and 12 for a common table expression. A view owns a nested collection of its
 * expressions, whose keys carry the owner's key as a suffix. AddView copies the plain fields and
 * the key, and shares the analysis lists with the original.
 */
#include "engine/model/ViewDetails.h"

#include <gtest/gtest.h>

namespace fendrake {
namespace {

using platform::T;

TEST(ViewDetails, ViewsAndCommonTableExpressions) {
  ViewDetails views;
  auto v = views.Add(T("[dbo].[Orders]"), T(""));
  EXPECT_EQ(v->ObjectType, 0);  // the creator sets it
  v->ObjectType = kTypeView;
  EXPECT_EQ(views.Item(T("Orders"), true), v);
  // The key is put together from the current type, so the type must be set before the key or the
  // link is used.
  EXPECT_EQ(v->IndexKeyString(), T("4_1"));
  EXPECT_EQ(v->HRef(), T("<a class='clsLink' href=\"4_1.html\">dbo.Orders</a>"));

  auto& ctes = v->CTEDetails();
  ctes->Add(T("a"), T(""));
  auto cte = ctes->Add(T("b"), T(""));
  cte->ObjectType = kTypeCTE;
  // The second expression gives 12_2, and its owner's key 4_7 is appended to make 12_2_4_7.
  cte->SetIndexKeySuffix(OwnerSuffix(T("4_7")));
  EXPECT_EQ(cte->IndexKeyString(), T("12_2_4_7"));
  EXPECT_EQ(v->CTEDetails(), ctes);
}

TEST(ViewDetails, AddViewCopiesItsFieldsAndSharesItsLists) {
  ViewDetails current;
  auto v = current.Add(T("v"), T("d"));
  // The type is carried too: 12, number 1 and the suffix _1_2 give the copy's key 12_1_1_2.
  v->ObjectType = kTypeCTE;
  v->Example = T("ex");
  v->Override = true;
  v->Source = T("create view v");
  v->SourceFilename = T("v.sql");
  v->UsesTempTables = true;
  v->SeeAlso = T("s");
  v->PageHeader = T("h");
  v->Executes = true;
  v->IconIndex = 3;
  v->ExRef = T("r");
  v->DynamicContent = true;
  v->Encrypted = true;
  v->SetIndexKeySuffix(T("_1_2"));
  v->Transactional = true;
  v->UsesCursors = true;
  v->ChangesData = true;
  v->Exclude = true;
  v->Materialized = true;
  v->EMSource = T("em");
  v->XMLSource = T("x");
  // Permissions and see-also entries are filled in before the copy, so that their absence from it
  // is a result of AddView and not of an empty original.
  v->GrantPermissions();
  v->SeeAlsoList()->Add(T("a"), T("1_1"));

  ViewDetails reference;
  auto copy = reference.AddView(v);
  EXPECT_EQ(reference.Item(T("v"), true), copy);
  EXPECT_EQ(copy->IndexKeyString(), T("12_1_1_2"));
  EXPECT_EQ(copy->Name, T("v"));
  EXPECT_EQ(copy->Description, T("d"));
  EXPECT_EQ(copy->Example, T("ex"));
  EXPECT_TRUE(copy->Override);
  EXPECT_EQ(copy->Source.text(), v->Source.text());
  EXPECT_EQ(copy->SourceFilename, T("v.sql"));
  EXPECT_TRUE(copy->UsesTempTables);
  EXPECT_EQ(copy->SeeAlso, T("s"));
  EXPECT_EQ(copy->PageHeader, T("h"));
  EXPECT_TRUE(copy->Executes);
  EXPECT_EQ(copy->IconIndex, 3);
  EXPECT_EQ(copy->ExRef, T("r"));
  EXPECT_TRUE(copy->DynamicContent);
  EXPECT_TRUE(copy->Encrypted);
  EXPECT_TRUE(copy->Transactional);
  EXPECT_TRUE(copy->UsesCursors);
  EXPECT_TRUE(copy->ChangesData);
  EXPECT_TRUE(copy->Exclude);
  EXPECT_TRUE(copy->Materialized);
  EXPECT_EQ(copy->EMSource, T("em"));
  // From here on the same list objects are expected, so a change made through either view is seen
  // by both.
  EXPECT_EQ(copy->ResultSets(), v->ResultSets());
  EXPECT_EQ(copy->Execs(), v->Execs());
  EXPECT_EQ(copy->RaiseErrors(), v->RaiseErrors());
  EXPECT_EQ(copy->CalledProcedures(), v->CalledProcedures());
  EXPECT_EQ(copy->Indicies(), v->Indicies());
  EXPECT_EQ(copy->Triggers(), v->Triggers());
  EXPECT_EQ(copy->DataSourceIn(), v->DataSourceIn());
  EXPECT_EQ(copy->DataModifications(), v->DataModifications());
  EXPECT_EQ(copy->DataSources(), v->DataSources());
  EXPECT_EQ(copy->DataModifiedBy(), v->DataModifiedBy());
  EXPECT_EQ(copy->UsedByReports(), v->UsedByReports());
  EXPECT_EQ(copy->CalledFunctions(), v->CalledFunctions());
  EXPECT_EQ(copy->TableDetails(), v->TableDetails());
  EXPECT_EQ(copy->CTEDetails(), v->CTEDetails());
  EXPECT_EQ(copy->ReferencedSynonyms(), v->ReferencedSynonyms());
  EXPECT_EQ(copy->DefinedSynonyms(), v->DefinedSynonyms());
  // A view's copy carries no permissions.
  EXPECT_NE(copy->GrantPermissions(), v->GrantPermissions());
  EXPECT_NE(copy->DenyPermissions(), v->DenyPermissions());
  EXPECT_EQ(copy->SeeAlsoList()->Count(), 0);
  EXPECT_EQ(copy->XMLSource, T(""));
}

}  // namespace
}  // namespace fendrake

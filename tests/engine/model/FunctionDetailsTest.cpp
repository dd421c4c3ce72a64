/*
 * Checks the collection of database functions: how an entry is keyed and numbered, how the table a
 * function returns gets its own page, and what a copy takes along. Add files a function under its
 * key but leaves Name empty, so tests that need a name set it themselves. AddFunction then builds
 * a new entry whose plain fields match the source and whose relation lists are the very same
 * objects, with a few members deliberately expected to stay empty.
 */
#include "engine/model/FunctionDetails.h"

#include <gtest/gtest.h>

#include "engine/model/TableDetails.h"

namespace fendrake {
namespace {

using platform::T;

TEST(FunctionDetails, AddKeysButDoesNotNameTheFunction) {
  FunctionDetails functions;
  // Set before Add, because the new function takes over the flag and its key is formed
  // accordingly.
  functions.SetCaseSensitive(true);
  auto f = functions.Add(T("dbo.f"), T("d"));
  EXPECT_EQ(f->Name, T(""));
  // A case-sensitive key spells the name as hexadecimal character codes: d is 64, b 62, o 6F, the
  // dot 2E and f 66. Names that differ in case alone therefore get different keys.
  EXPECT_EQ(f->CollectionKey, T("64626F2E66"));
  EXPECT_TRUE(f->CaseSensitive);
  EXPECT_EQ(f->Description, T("d"));
  EXPECT_EQ(f->IndexKeyString(), T("6_1"));
  f->Name = T("dbo.f");
  EXPECT_EQ(f->HRef(), T("<a href=\"6_1.html\">dbo.f</a>"));
  // The second argument allows a match without the owner, so "f" finds dbo.f.
  EXPECT_TRUE(functions.Exists(T("f"), true));
  // A function without an execution list keeps none.
  EXPECT_EQ(f->Execs(), nullptr);
}

TEST(FunctionDetails, ReturnedTableHasAPageOfItsOwn) {
  TableDetails permanent;
  auto orders = permanent.Add(T("Orders"), T(""), true, 0);
  FunctionDetails functions;
  // Two functions go in first so that dbo.f is number 3, which keeps its number apart from the
  // table's 1 in the key below.
  functions.Add(T("g"), T(""));
  functions.Add(T("h"), T(""));
  auto f = functions.Add(T("dbo.f"), T(""));
  f->Name = T("dbo.f");
  // Has to precede AddReturnedTable, which passes the flag on to the new table.
  f->DefaultNull = true;
  auto returned = f->AddReturnedTable();
  EXPECT_EQ(f->TableDetails()->Item(T("dbo.f"), true), returned);
  EXPECT_TRUE(returned->DefaultNull);
  // The table's own key, 2_1, is followed by that of the function, 6_3. Table numbers start again
  // in each collection, so without the suffix this page could take the file name of Orders.
  EXPECT_EQ(returned->IndexKeyString(), T("2_1_6_3"));
  EXPECT_NE(returned->HTMLFileName(), orders->HTMLFileName());
}

TEST(FunctionDetails, AddFunctionKeepsTheKindOfFunction) {
  FunctionDetails current;
  auto f = current.Add(T("f"), T("d"));
  f->Name = T("f");
  // The source gets values that differ from a fresh entry, so a field forgotten by AddFunction
  // fails its check below.
  f->FunctionType = kFunctionMultiStatementTable;
  f->Override = true;
  f->Source = T("create function f");
  f->SourceFilename = T("f.sql");
  f->PageHeader = T("h");
  f->UsesCursors = true;
  f->Transactional = true;
  f->DataType = T("TABLE");
  f->Example = T("ex");
  f->SeeAlso = T("s");
  f->DefaultNull = true;
  // Execs returns a reference to the pointer itself, which is null until a list is assigned here.
  f->Execs() = std::make_shared<Attributes>();
  f->Executes = true;
  f->IconIndex = 4;
  f->CaseSensitive = true;
  f->ExRef = T("r");
  f->DynamicContent = true;
  f->Encrypted = true;
  f->ExternalMethod = T("m");
  f->ExternalModule = T("lib");
  f->EMSource = T("em");
  f->Exclude = true;
  f->XMLSource = T("x");
  f->SeeAlsoList()->Add(T("a"), T("1_1"));

  FunctionDetails reference;
  auto copy = reference.AddFunction(f);
  EXPECT_EQ(reference.Item(T("f"), true), copy);
  EXPECT_EQ(copy->FunctionType, kFunctionMultiStatementTable);
  EXPECT_EQ(copy->IndexKeyString(), T("6_1"));
  EXPECT_EQ(copy->Name, T("f"));
  EXPECT_EQ(copy->Description, T("d"));
  EXPECT_TRUE(copy->Override);
  EXPECT_EQ(copy->Source.text(), f->Source.text());
  EXPECT_EQ(copy->SourceFilename, T("f.sql"));
  EXPECT_EQ(copy->PageHeader, T("h"));
  EXPECT_TRUE(copy->UsesCursors);
  EXPECT_TRUE(copy->Transactional);
  EXPECT_EQ(copy->DataType, T("TABLE"));
  EXPECT_EQ(copy->Example, T("ex"));
  EXPECT_EQ(copy->SeeAlso, T("s"));
  EXPECT_TRUE(copy->DefaultNull);
  EXPECT_EQ(copy->Execs(), f->Execs());
  EXPECT_TRUE(copy->Executes);
  EXPECT_EQ(copy->IconIndex, 4);
  EXPECT_TRUE(copy->CaseSensitive);
  EXPECT_EQ(copy->ExRef, T("r"));
  EXPECT_TRUE(copy->DynamicContent);
  EXPECT_TRUE(copy->Encrypted);
  EXPECT_EQ(copy->ExternalMethod, T("m"));
  EXPECT_EQ(copy->ExternalModule, T("lib"));
  EXPECT_EQ(copy->EMSource, T("em"));
  EXPECT_TRUE(copy->Exclude);
  // From here the comparisons are between pointers. Sharing the lists means that a caller or
  // permission added through one entry is seen through the other; a copy with lists of its own
  // would drift away from the source.
  EXPECT_EQ(copy->ParameterDetails(), f->ParameterDetails());
  EXPECT_EQ(copy->RaiseErrors(), f->RaiseErrors());
  EXPECT_EQ(copy->ResultSets(), f->ResultSets());
  EXPECT_EQ(copy->TableDetails(), f->TableDetails());
  EXPECT_EQ(copy->CalledProcedures(), f->CalledProcedures());
  EXPECT_EQ(copy->DataSourceIn(), f->DataSourceIn());
  EXPECT_EQ(copy->DataModifications(), f->DataModifications());
  EXPECT_EQ(copy->DataSources(), f->DataSources());
  EXPECT_EQ(copy->DataModifiedBy(), f->DataModifiedBy());
  EXPECT_EQ(copy->GrantPermissions(), f->GrantPermissions());
  EXPECT_EQ(copy->DenyPermissions(), f->DenyPermissions());
  EXPECT_EQ(copy->ReferencedSynonyms(), f->ReferencedSynonyms());
  EXPECT_EQ(copy->DefinedSynonyms(), f->DefinedSynonyms());
  EXPECT_EQ(copy->UsedByReports(), f->UsedByReports());
  EXPECT_EQ(copy->CalledFunctions(), f->CalledFunctions());
  EXPECT_EQ(copy->CallingProcedures(), f->CallingProcedures());
  EXPECT_EQ(copy->CallingTriggers(), f->CallingTriggers());
  EXPECT_EQ(copy->CallingGenerics(), f->CallingGenerics());
  EXPECT_EQ(copy->CallingFunctions(), f->CallingFunctions());
  EXPECT_EQ(copy->CallingViews(), f->CallingViews());
  EXPECT_EQ(copy->TempTableDetails(), f->TempTableDetails());
  EXPECT_EQ(copy->CTEDetails(), f->CTEDetails());
  // The see-also list and the XML source are not carried over. Both were filled on the source, so
  // finding them empty here is a real result and not just the default on both sides.
  EXPECT_EQ(copy->SeeAlsoList()->Count(), 0);
  EXPECT_EQ(copy->XMLSource, T(""));
}

}  // namespace
}  // namespace fendrake

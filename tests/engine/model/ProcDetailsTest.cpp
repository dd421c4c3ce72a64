/*
 * Checks how a procedure list names, numbers and copies its entries. An entry's page key joins the
 * type code of its list with its index there, so 1_2 is the second entry of a procedure list.
 * AddProc puts a new object into a second list: plain fields are copied, most working lists are
 * shared by pointer, and a few things stay behind with the original.
 */
#include "engine/model/ProcDetails.h"

#include <gtest/gtest.h>

namespace fendrake {
namespace {

using platform::T;

TEST(ProcDetails, AddStampsTheCollectionsTypeCode) {
  ProcDetails procs;
  procs.SetObjectType(kTypeProcedure);
  ProcDetails batches;
  batches.SetObjectType(kTypeGenericBatch);
  auto p = procs.Add(T("[dbo].[Orders]"), T("lists [all] orders"));
  auto b = batches.Add(T("Batch 1"), T(""));
  EXPECT_EQ(p->IndexKeyString(), T("1_1"));
  EXPECT_EQ(p->Name, T("dbo.Orders"));
  EXPECT_EQ(p->Description, T("lists [all] orders"));
  EXPECT_EQ(p->HRef(), T("<a class='clsLink' href=\"1_1.html\">dbo.Orders</a>"));
  EXPECT_EQ(b->IndexKeyString(), T("10_1"));
  EXPECT_EQ(p->Locality, kLocalityPermanent);
  EXPECT_TRUE(procs.Exists(T("Orders"), true));

  // A miss still gives a usable object, with index 0, and stores nothing, so the count stays at 1.
  auto missing = procs.Item(T("nothing"), true);
  EXPECT_EQ(missing->IndexKeyString(), T("0_0"));
  EXPECT_EQ(procs.Count(), 1);
}

TEST(ProcDetails, AddProcCopiesFieldsAndSharesLists) {
  ProcDetails current;
  current.SetObjectType(kTypeProcedure);
  // Takes index 1 so that p gets 2. The copy's key 1_2 must then come from p, because numbering
  // afresh in the empty reference list would give 1_1.
  current.Add(T("first"), T(""));
  auto p = current.Add(T("dbo.p"), T("desc"));
  p->ChangesData = true;
  p->Encrypted = true;
  p->IconIndex = 7;
  p->Locality = 2;
  p->ExRef = T("a;b");
  p->EMSource = T("exec sp_addextendedproperty");
  p->XMLSource = T("create proc p");
  p->SeeAlsoList()->Add(T("x"), T("1_9"));
  p->GrantPermissions();
  auto sets = p->ResultSets();
  sets->Add(T("1"), T("rows"));

  ProcDetails reference;
  auto copy = reference.AddProc(p);
  EXPECT_NE(copy, p);
  EXPECT_EQ(reference.Item(T("dbo.p"), false), copy);
  EXPECT_EQ(copy->IndexKeyString(), T("1_2"));
  EXPECT_EQ(ProcDetailsPolicy::StoredKey(*copy), T("dbo.p"));
  EXPECT_EQ(copy->Name, T("dbo.p"));
  EXPECT_EQ(copy->Description, T("desc"));
  EXPECT_TRUE(copy->ChangesData);
  EXPECT_TRUE(copy->Encrypted);
  EXPECT_EQ(copy->IconIndex, 7);
  EXPECT_EQ(copy->Locality, 2);
  EXPECT_EQ(copy->ExRef, T("a;b"));
  EXPECT_EQ(copy->EMSource, p->EMSource);

  EXPECT_EQ(copy->ResultSets(), sets);
  EXPECT_EQ(copy->CalledProcedures(), p->CalledProcedures());
  EXPECT_EQ(copy->DataSources(), p->DataSources());
  EXPECT_EQ(copy->ParameterDetails(), p->ParameterDetails());
  EXPECT_EQ(copy->Execs(), p->Execs());
  EXPECT_EQ(copy->TableDetails(), p->TableDetails());
  EXPECT_EQ(copy->CTEDetails(), p->CTEDetails());

  // Grants, see-also links and XMLSource are not carried over, so a later change to them on one
  // side does not reach the other.
  EXPECT_NE(copy->GrantPermissions(), p->GrantPermissions());
  EXPECT_EQ(copy->SeeAlsoList()->Count(), 0);
  EXPECT_EQ(p->SeeAlsoList()->Count(), 1);
  EXPECT_EQ(copy->XMLSource, T(""));

  // A list read for the first time after the copy is still shared.
  auto fresh = current.Add(T("q"), T(""));
  auto freshCopy = reference.AddProc(fresh);
  fresh->CallingViews()->Add(T("v"), T(""));
  EXPECT_EQ(freshCopy->CallingViews()->Count(), 1);

  // Null gives an unstored entry, so the count stays at the two real copies.
  EXPECT_EQ(reference.AddProc(nullptr)->IndexKey, 0);
  EXPECT_EQ(reference.Count(), 2);
}

}  // namespace
}  // namespace fendrake

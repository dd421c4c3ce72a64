/*
 * Exercises the trigger collection: how Add numbers and links a trigger, how names are looked up
 * and what AddTrigger carries into another collection. A trigger's page key is 3, an underscore
 * and the number Add gave. AddTrigger makes a second object with the same key and plain fields,
 * while the analysis lists stay common to both, so an entry added through one shows in the other.
 */
#include "engine/model/TriggerDetails.h"

#include <gtest/gtest.h>

namespace fendrake {
namespace {

using platform::T;

TEST(TriggerDetails, NoOwnerRetry) {
  TriggerDetails triggers;
  auto trg = triggers.Add(T("trg"), T(""));
  EXPECT_EQ(trg->Name, T("trg"));
  EXPECT_EQ(trg->IndexKeyString(), T("3_1"));
  EXPECT_EQ(trg->HRef(), T("<a href=\"3_1.html\">trg</a>"));
  // Even with the flag true, the lookup neither drops an owner to find trg nor, further down, adds
  // one to find dbo.other. Item answers a miss with a blank trigger whose key is 0.
  EXPECT_FALSE(triggers.Exists(T("dbo.trg"), true));
  EXPECT_EQ(triggers.Item(T("dbo.trg"), true)->IndexKey, 0);
  triggers.Add(T("dbo.other"), T(""));
  EXPECT_FALSE(triggers.Exists(T("other"), true));
}

TEST(TriggerDetails, AddTriggerKeepsThePageKey) {
  TriggerDetails current;
  // Makes trg number 2, so that the key 3_2 in the empty reference collection can only come from
  // the original.
  current.Add(T("first"), T(""));
  auto t = current.Add(T("trg"), T("d"));
  t->ChangesData = true;
  // Execs() can be assigned to, and the copy must later point to this very list.
  t->Execs() = std::make_shared<Attributes>();
  t->Executes = true;
  t->Override = true;
  t->Source = T("create trigger trg");
  t->SourceFilename = T("t.sql");
  t->Transactional = true;
  t->UsesCursors = true;
  t->UsesTempTables = true;
  t->Delete = true;
  t->Insert = true;
  t->Update = true;
  t->TableName = T("dbo.Orders");
  t->TriggerType = kTriggerInsteadOf;
  t->SeeAlso = T("s");
  t->PageHeader = T("h");
  t->Example = T("ex");
  t->IconIndex = 9;
  t->ExRef = T("r");
  t->DynamicContent = true;
  t->Encrypted = true;
  t->EMSource = T("em");
  t->Exclude = true;
  t->XMLSource = T("x");
  // Touches the list before the copy is made, so that the inequality below shows AddTrigger
  // leaving it behind.
  t->GrantPermissions();

  TriggerDetails reference;
  auto copy = reference.AddTrigger(t);
  EXPECT_EQ(reference.Item(T("trg")), copy);
  EXPECT_EQ(copy->IndexKeyString(), T("3_2"));
  EXPECT_EQ(copy->Name, T("trg"));
  EXPECT_EQ(copy->Description, T("d"));
  EXPECT_TRUE(copy->ChangesData);
  EXPECT_EQ(copy->Execs(), t->Execs());
  EXPECT_TRUE(copy->Executes);
  EXPECT_TRUE(copy->Override);
  EXPECT_EQ(copy->Source.text(), t->Source.text());
  EXPECT_EQ(copy->SourceFilename, T("t.sql"));
  EXPECT_TRUE(copy->Transactional);
  EXPECT_TRUE(copy->UsesCursors);
  EXPECT_TRUE(copy->UsesTempTables);
  EXPECT_TRUE(copy->Delete);
  EXPECT_TRUE(copy->Insert);
  EXPECT_TRUE(copy->Update);
  EXPECT_EQ(copy->TableName, T("dbo.Orders"));
  EXPECT_EQ(copy->TriggerType, kTriggerInsteadOf);
  EXPECT_EQ(copy->SeeAlso, T("s"));
  EXPECT_EQ(copy->PageHeader, T("h"));
  EXPECT_EQ(copy->Example, T("ex"));
  EXPECT_EQ(copy->IconIndex, 9);
  EXPECT_EQ(copy->ExRef, T("r"));
  EXPECT_TRUE(copy->DynamicContent);
  EXPECT_TRUE(copy->Encrypted);
  EXPECT_EQ(copy->EMSource, T("em"));
  EXPECT_TRUE(copy->Exclude);
  EXPECT_EQ(copy->CalledProcedures(), t->CalledProcedures());
  EXPECT_EQ(copy->RaiseErrors(), t->RaiseErrors());
  EXPECT_EQ(copy->DataModifications(), t->DataModifications());
  EXPECT_EQ(copy->DataSources(), t->DataSources());
  EXPECT_EQ(copy->CalledFunctions(), t->CalledFunctions());
  EXPECT_EQ(copy->TableDetails(), t->TableDetails());
  EXPECT_EQ(copy->CTEDetails(), t->CTEDetails());
  EXPECT_EQ(copy->ReferencedSynonyms(), t->ReferencedSynonyms());
  EXPECT_NE(copy->GrantPermissions(), t->GrantPermissions());
  // The SeeAlso text is carried but the list starts empty, and the XMLSource set above is dropped.
  EXPECT_EQ(copy->SeeAlsoList()->Count(), 0);
  EXPECT_EQ(copy->XMLSource, T(""));
}

}  // namespace
}  // namespace fendrake

// Help tags of functions, views, triggers, tables, columns and constraints.
#include <gtest/gtest.h>

#include "engine/model/FunctionDetails.h"
#include "engine/model/TableDetails.h"
#include "engine/model/TriggerDetails.h"
#include "engine/model/ViewDetails.h"
#include "engine/support/EngineDialect.h"

namespace fendrake {
namespace {

using platform::T;

// Help text as the comment collector builds it: each line ends in a blank,
// CR and LF.
Text Help(std::initializer_list<const char*> lines) {
  Text text;
  for (const char* line : lines) text += T(line) + T(" \r\n");
  return text;
}

class ModelHelp : public ::testing::Test {
 protected:
  // The dialect is held outside the fixture and one test changes it in a loop, so it is put back
  // after each test to keep the next one from reading tags by the wrong rules.
  void TearDown() override { SetEngineDialect(kDialectSqlServer2000); }
};

// Fills Name itself in normalised form instead of relying on Add, which is given the raw name as
// the key.
FunctionDetailPtr NewFunction(FunctionDetails& functions, const char* name) {
  auto f = functions.Add(T(name), T(""));
  f->Name = NormaliseName(T(name));
  return f;
}

// An entry with no ^^ names no function and adds nothing. The entry for dbo.g is skipped as well,
// so the text taken from the entry for f is still there afterwards.
TEST_F(ModelHelp, FunctionDescriptionOnlyFromTheEntryThatNamesIt) {
  FunctionDetails functions;
  auto f = NewFunction(functions, "f");
  f->AddHelp(Help({"-- ##FND some other text"}));
  EXPECT_EQ(f->Description, T(""));
  f->AddHelp(Help({"-- ##FND f ^^ text"}));
  EXPECT_EQ(f->Description, T("text"));
  f->AddHelp(Help({"-- ##FND [dbo].[g] ^^ not mine"}));
  EXPECT_EQ(f->Description, T("text"));
}

TEST_F(ModelHelp, FunctionWithoutExecutionListIgnoresEP) {
  FunctionDetails functions;
  auto f = NewFunction(functions, "ext_fn");
  // Override normally lets help add entries that the definition lacks. Here there is no list to
  // add to, so the ##EP line must be passed over without creating one, and the ##EX line after it
  // must still be read.
  f->Override = true;
  ASSERT_EQ(f->Execs(), nullptr);
  EXPECT_NO_THROW(f->AddHelp(Help({"-- ##EP pay_order ^^ note", "-- ##EX ext_fn ^^ select ext_fn(1)"})));
  EXPECT_EQ(f->Execs(), nullptr);
  EXPECT_EQ(f->Example, T("select ext_fn(1)"));
}

TEST_F(ModelHelp, FunctionParameterAndReturnedTableTags) {
  FunctionDetails functions;
  auto f = NewFunction(functions, "dbo.f");
  f->FunctionType = kFunctionMultiStatementTable;
  f->ParameterDetails()->Add(T("p"), T(""));
  auto table = f->AddReturnedTable();
  table->Constraints()->Add(T("CK_qty"), T(""));
  // The parameter is stored as p while the tag says @p, so the @ is dropped before the look-up.
  // The constraint tag goes through the function to its returned table. The owner may be given as
  // dbo.f or [dbo].[f].
  f->AddHelp(Help({"-- ##FNPD dbo.f ^^ @p ^^ the p", "-- ##TBLCOND dbo.f ^^ CK_qty ^^ positive",
                   "-- ##FNPD_BEGIN [dbo].[f] ^^ @q ^^", "-- long q", "-- ##FNPD_END"}));
  EXPECT_EQ(f->ParameterDetails()->Item(T("p"))->Description, T("the p"));
  // Without override only parameters the definition has are described.
  EXPECT_FALSE(f->ParameterDetails()->Exists(T("q")));
  EXPECT_EQ(table->Constraints()->Item(T("CK_qty"))->Description, T("positive"));
}

TEST_F(ModelHelp, ViewExecutionNotes) {
  ViewDetails views;
  auto v = views.Add(T("v"), T(""));
  v->Execs()->Add(T("pay_order"), T(" "));
  // Both views get the same text. In v the two notes on pay_order are joined with blanks, and
  // other is dropped because v does not list it.
  const Text help = Help({"-- ##EP pay_order ^^ first", "-- ##EP pay_order ^^ second", "-- ##EP other ^^ dropped"});
  v->AddHelp(help);
  EXPECT_EQ(v->Execs()->Item(T("pay_order"))->Value, T(" first second"));
  EXPECT_FALSE(v->Execs()->Exists(T("other")));

  auto w = views.Add(T("w"), T(""));
  // With Override the unlisted procedure is added, and its value is the note alone, with no
  // leading blank.
  w->Override = true;
  w->AddHelp(help);
  EXPECT_EQ(w->Execs()->Item(T("other"))->Value, T("dropped"));
}

TEST_F(ModelHelp, ViewDescriptionIconAndSeeAlso) {
  ViewDetails views;
  auto v = views.Add(T("dbo.v"), T(""));
  v->AddHelp(Help({"-- ##BD one", "-- ##BD two", "-- ##BD_BEGIN", "-- block", "-- ##BD_END", "-- ##II 5",
                   "-- ##SA a", "-- ##SA b"}));
  // The two line entries are joined with a blank, and the ##BD_BEGIN block adds nothing next to
  // them.
  EXPECT_EQ(v->Description, T("one two"));
  EXPECT_EQ(v->IconIndex, 0);  // the bare icon tag is not read
  // Each piece is put in with a semicolon before it, so the list starts with one.
  EXPECT_EQ(v->SeeAlso, T(";a;b"));
  struct Case {
    const char* value;
    int32_t icon;
  } cases[] = {{"43", 0}, {"0", 0}, {"word", 0}, {"42", 42}};
  // Icons run from 1 to 42; zero, 43 and a word leave the index at 0. The view list is shared by
  // the cases and w is added again each time, so the accepted value comes last, after the rejected
  // ones have been checked against an index of 0.
  for (const auto& c : cases) {
    auto w = views.Add(T("w"), T(""));
    w->AddHelp(Help({(std::string("-- ##II [w] ^^ ") + c.value).c_str()}));
    EXPECT_EQ(w->IconIndex, c.icon) << c.value;
  }
}

TEST_F(ModelHelp, TriggerNamedDescriptionOnlyInSqlAnywhere) {
  struct Case {
    int32_t dialect;
    const char* line;
    const char* description;
  } cases[] = {
      {kDialectSqlAnywhere, "-- ##BD trg ^^ fires on insert", "fires on insert"},
      {kDialectSqlAnywhere, "-- ##BD other ^^ not mine", ""},
      {kDialectSqlAnywhere, "-- ##BD plain text", "plain text"},
      {kDialectSqlServer2000, "-- ##BD trg ^^ fires on insert", "trg ^^ fires on insert"},
  };
  // The dialect has to be set before AddHelp, which reads the tag by the rules in force. SQL
  // Anywhere takes the part before ^^ as an object name: it is cut off when it is trg, and the
  // line is skipped when it is other. SQL Server keeps the whole line as text.
  for (const auto& c : cases) {
    SetEngineDialect(c.dialect);
    TriggerDetails triggers;
    auto trg = triggers.Add(T("trg"), T(""));
    trg->AddHelp(Help({c.line}));
    EXPECT_EQ(trg->Description, T(c.description)) << c.line;
  }
}

TEST_F(ModelHelp, TableColumnAndConstraintTags) {
  TableDetails tables;
  auto t = tables.Add(T("[dbo].[Orders]"), T(""), true, 0);
  auto qty = t->Columns()->Add(T("Qty"), T(""));
  auto check = t->Constraints()->Add(T("CK_Qty"), T(""));
  // One text serves the table, its column and its constraint. The column entry wins over the block
  // for the same column, and ##TBLD Orders is ignored because the table's full name is dbo.Orders.
  const Text help = Help({"-- ##TBLD [dbo].[Orders] ^^ all orders", "-- ##TBLCD dbo.Orders ^^ [Qty] ^^ how many",
                          "-- ##TBLCD_BEGIN dbo.Orders ^^ Qty ^^", "-- ignored block", "-- ##TBLCD_END",
                          "-- ##TBLCOND dbo.Orders ^^ CK_Qty ^^ positive", "-- ##II dbo.Orders ^^ 7", "-- ##TBLD Orders ^^ needs the owner", "-- ##EXCL dbo.Orders"});
  t->AddHelp(help);
  // Column and constraint tags name the table first, so the table's name is passed in along with
  // the text; each object then picks out the entries with its own name.
  qty->AddHelp(help, t->Name);
  check->AddHelp(help, t->Name);
  EXPECT_EQ(t->Description, T("all orders"));
  EXPECT_EQ(t->IconIndex, 7);
  EXPECT_TRUE(t->Exclude);
  EXPECT_EQ(qty->Description, T("how many"));
  EXPECT_EQ(check->Description, T("positive"));
}

}  // namespace
}  // namespace fendrake

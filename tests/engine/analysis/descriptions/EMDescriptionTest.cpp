// Extended-property calls through the batch classifier: the objects they
// document are built in the model as their parsers would store them.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/analysis/AnalysisFixture.h"

namespace fendrake {
namespace {

using platform::T;

// The call most tests vary. The text starts with a space, as do the other batches here.
constexpr const char* kOrders =
    " EXEC sp_addextendedproperty N'MS_Description', N'Orders of a customer', N'user', N'dbo', N'table', N'Orders'";
// The common end of the 'not processed' lines. It begins with the bracket that closes the object
// name, so a test adds it to a start such as 'The table [dbo.Missing'.
constexpr const char* kNotProcessed = "] has not been processed.  Enterprise manager documentation will not be added for it.";

// Counts matches that do not overlap, as each search resumes behind the last match. The part must
// not be empty, or the search would never move on.
size_t Occurrences(const Text& text, const Text& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != Text::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// Turns on the reading of extended properties and offers short ways to put objects into the model.
// The switches for the single kinds are left alone, since they decide whether a missing object is
// logged and some tests need them off.
class EMDescriptionTest : public testing::AnalysisTest {
 protected:
  void SetUp() override {
    AnalysisTest::SetUp();
    Settings().UseExtendedProperties = true;
  }
  ObjectCollections& Model() { return Run().Model.Current; }
  TableDetailPtr AddTable(const char* name) { return Model().DocumentedTables->Add(T(name), {}, true, 0); }
  ProcDetailPtr AddProcedure(const char* name) { return Procedures().Add(T(name), {}); }
  // Compares the whole line, so a test also pins the wording and the two spaces between the
  // sentences.
  bool Logged(const std::string& line) const {
    const std::vector<Text> lines = LogLines();
    return std::find(lines.begin(), lines.end(), platform::FromUtf8(line)) != lines.end();
  }
};

TEST_F(EMDescriptionTest, DescriptionOfATableWithTheBatchAsItsSourceOncePerBatch) {
  const TableDetailPtr orders = AddTable("dbo.Orders");
  orders->Columns()->Add(T("OrderDate"));
  // Three calls in one batch: two for the table, of which the second must not replace the first,
  // and one for its column.
  const std::string batch = std::string(kOrders) +
                            "\r\nEXEC sp_addextendedproperty N'MS_Description', N'Again', N'user', N'dbo', N'table', "
                            "N'Orders'\r\nEXEC sp_addextendedproperty 'MS_Description', 'When it was placed', 'user', "
                            "'dbo', 'table', 'Orders', 'column', 'OrderDate'";
  ProcessOneBatch(batch.c_str());
  EXPECT_EQ(orders->Description, T("Orders of a customer"));
  EXPECT_EQ(orders->Columns()->Find(T("OrderDate"))->Description, T("When it was placed"));
  // The batch holds three calls for this table but is stored as its source a single time. Were it
  // stored once per call, this text would occur three times.
  EXPECT_EQ(Occurrences(orders->EMSource, T("EXEC sp_addextendedproperty N'MS_Description', N'Orders")), 1u);
  // The source is added behind a line break, which keeps the batches apart when several are
  // collected.
  EXPECT_EQ(orders->EMSource.get().substr(0, 2), T("\r\n"));

  // A later batch adds its own text and keeps the description.
  ProcessOneBatch(" exec sp_addextendedproperty N'MS_Description', N'Other', N'user', N'dbo', N'table', N'Orders'");
  EXPECT_EQ(orders->Description, T("Orders of a customer"));
  // The description 'Other' is refused but the batch is still kept as source: the two are handled
  // independently.
  EXPECT_EQ(Occurrences(orders->EMSource, T("N'Other'")), 1u);

  // With the switch off, a call must leave the source collected so far as it is, neither adding to
  // it nor clearing it.
  Settings().IncludeEMSource = false;
  const Text before = orders->EMSource;
  ProcessOneBatch(" exec sp_addextendedproperty N'MS_Description', N'Third', N'user', N'dbo', N'table', N'Orders'");
  EXPECT_EQ(orders->EMSource, before);
}

// Every way of writing the call reaches the table.
TEST_F(EMDescriptionTest, CallForms) {
  // The forms differ in the quoting of names and values, the owner (none, dbo or sys), spaces
  // around the dot, arguments by name or by position, and unused levels given as null or default.
  // The next to last levels form names a column type with 'default' for its name, and the
  // description then goes to the table.
  const char* calls[] = {
      " EXECUTE [sys].[sp_addextendedproperty] N'MS_Description', N'd', N'SCHEMA', [dbo], N'TABLE', [Orders];",
      " exec dbo.sp_addextendedproperty 'ms_description', 'd', 'user', 'dbo', 'table', 'Orders'",
      " exec \"dbo\" . \"sp_addextendedproperty\" MS_Description, 'd', user, dbo, table, Orders",
      " exec sys.sp_addextendedproperty @name = N'MS_Description', @value = N'd', @level0type = N'user', "
      "@level0name = N'dbo', @level1type = N'table', @level1name = N'Orders'",
      " exec sp_addextendedproperty @name = N'MS_Description', @value = N'd', @level0type = N'user', "
      "@level0name = N'dbo', @level1type = N'table', @level1name = N'Orders', @level2type = NULL, @level2name = NULL",
      " exec sp_addextendedproperty N'MS_Description', N'd', N'user', N'dbo', N'table', N'Orders', N'column', default",
      " exec sp_addextendedproperty N'MS_Description', N'd', N'user', N'dbo', N'table', N'Orders', null, null;",
      " exec sp_addextendedproperty N'MS_Description', N'd', N'user', N'dbo', N'table', N'Orders'; select 1",
  };
  for (const char* call : calls) {
    // The table is added again for each form. It has to start without a description, because the
    // first one is kept and 'd' from the previous form would hide a call that was not understood.
    const TableDetailPtr orders = AddTable("dbo.Orders");
    ProcessOneBatch(call);
    EXPECT_EQ(orders->Description, T("d")) << call;
  }
  // A dot is needed between owner and procedure; another owner is no call.
  for (const char* call : {" exec dboxsp_addextendedproperty N'MS_Description', N'd', N'user', N'dbo', N'table', N'Orders'",
                           " exec other.sp_addextendedproperty N'MS_Description', N'd', N'user', N'dbo', N'table', N'Orders'"}) {
    const TableDetailPtr orders = AddTable("dbo.Orders");
    ProcessOneBatch(call);
    // The table is still empty after the call, although the same arguments under an accepted name
    // would have described it.
    EXPECT_EQ(orders->Description, T("")) << call;
  }
}

TEST_F(EMDescriptionTest, ValuesAreUnquotedAndANullValueIsNone) {
  const TableDetailPtr orders = AddTable("dbo.Orders");
  // A null value must not be stored as the word NULL. It also must not count as the first
  // description, or the next call could not set one.
  ProcessOneBatch(" exec sp_addextendedproperty N'MS_Description', NULL, N'user', N'dbo', N'table', N'Orders'");
  EXPECT_EQ(orders->Description, T(""));
  ProcessOneBatch(" exec sp_addextendedproperty N'MS_Description', N'The customer''s orders', N'user', N'dbo', N'table', N'Orders'");
  // The doubled quote inside the literal stands for one quote, so customer''s is stored as
  // customer's.
  EXPECT_EQ(orders->Description, T("The customer's orders"));
}

TEST_F(EMDescriptionTest, ResultSetsOfAProcedure) {
  const ProcDetailPtr procedure = AddProcedure("dbo.GetOrders");
  // Both sets start with text of their own, as if read from the procedure's header, to show that a
  // property adds to it and does not replace it.
  procedure->ResultSets()->Add(T("1"), {})->Columns()->Add(T("CustomerId"), T("the customer"));
  procedure->ResultSets()->Add(T("2"), T("Totals"));
  ProcessOneBatch(
      " exec sp_addextendedproperty N'VELTRANE_RSD^2', N'per day', N'user', N'dbo', N'procedure', N'GetOrders'\r\n"
      " exec sp_addextendedproperty N'VELTRANE_RS^1', N'CustomerId ^^ who ordered', N'user', N'dbo', N'procedure', "
      "N'GetOrders'\r\n"
      " exec sp_addextendedproperty N'VELTRANE_RS^1', N'Unknown ^^ none', N'user', N'dbo', N'procedure', N'GetOrders'\r\n"
      " exec sp_addextendedproperty N'VELTRANE_RSD^3', N'no such set', N'user', N'dbo', N'procedure', N'GetOrders'");
  // The number after ^ picks the result set, and the value goes behind the existing text with a
  // space: 'Totals' and 'per day' give 'Totals per day'.
  EXPECT_EQ(procedure->ResultSets()->Find(T("2"))->Description, T("Totals per day"));
  // Here the value has two parts split by ^^. The first names the column and the second is its
  // text, so 'the customer' is followed by 'who ordered'.
  EXPECT_EQ(procedure->ResultSets()->Find(T("1"))->Columns()->Item(T("CustomerId"))->Value, T("the customer who ordered"));
  // A property can describe a column but not create one. The count below checks the same for
  // result set 3.
  EXPECT_FALSE(procedure->ResultSets()->Find(T("1"))->Columns()->Exists(T("Unknown")));
  EXPECT_EQ(procedure->ResultSets()->Count(), 2);
  EXPECT_EQ(Occurrences(procedure->EMSource, T("VELTRANE_RSD^2")), 1u);
}

// Each property name does its own part, on the kinds that take it.
TEST_F(EMDescriptionTest, PropertiesOnAProcedureAndATable) {
  const ProcDetailPtr procedure = AddProcedure("dbo.p");
  procedure->ReturnValues()->Add(T("0"), T("success"));
  procedure->Execs()->Add(T("dbo.q"), {});
  const TableDetailPtr table = AddTable("dbo.t");
  std::string batch;
  // Each string starts inside a literal that the statement below has opened with N', which lets
  // one template serve both objects.
  for (const char* object : {"procedure', N'p'", "table', N't'"}) {
    // The names sent twice, such as veltrane_sa with 'a' and 'b', show how repeated properties are
    // gathered.
    for (const char* property : {"N'veltrane_ii', N'7'", "N'veltrane_sa', N'a'", "N'veltrane_sa', N'b'",
                                 "N'veltrane_ex', N'exec p'", "N'veltrane_exref', N'x'", "N'veltrane_exref', N'y'",
                                 "N'veltrane_rd', N'0 ^^ nothing went wrong'", "N'veltrane_ep', N'dbo.q ^^ always'",
                                 "N'veltrane_excl', N'1'", "N'veltrane_at', N'Sales/Orders'"}) {
      batch += std::string(" exec sp_addextendedproperty ") + property + ", N'user', N'dbo', N'" + object + "\r\n";
    }
  }
  ProcessOneBatch(batch.c_str());
  // The casts bring two unrelated pointer types to their common base, so that the same checks run
  // on both objects.
  for (const DocumentedObject* object : {static_cast<DocumentedObject*>(procedure.get()), static_cast<DocumentedObject*>(table.get())}) {
    EXPECT_EQ(object->IconIndex, 7);
    // Repeated values are joined with a semicolon in the order of the calls, so 'a' and 'b' give
    // 'a;b'. The same holds for ExRef.
    EXPECT_EQ(object->SeeAlso, T("a;b"));
    EXPECT_EQ(object->ExRef, T("x;y"));
    // The example is only searched for its text, as what surrounds it is not part of this test.
    EXPECT_NE(object->Example.get().find(U"exec p"), Text::npos) << platform::ToUtf8(object->Example);
    EXPECT_TRUE(object->Exclude);
  }
  // Return values and executed procedures are checked on the procedure alone. The text joins
  // 'success', which was there before, while dbo.q had none and so gets just 'always'.
  EXPECT_EQ(procedure->ReturnValues()->Item(T("0"))->Value, T("success nothing went wrong"));
  EXPECT_EQ(procedure->Execs()->Item(T("dbo.q"))->Value, T("always"));
}

TEST_F(EMDescriptionTest, PartsOfTablesViewsProceduresAndFunctions) {
  // With the switches on, a part that is not found would write a log line. The check for an empty
  // log at the end depends on this.
  Settings().ParseTables = Settings().ParseViews = Settings().ParseProcs = Settings().ParseFunctions = true;
  Settings().ParseIndicies = Settings().ParseTriggers = true;
  const TableDetailPtr table = AddTable("dbo.t");
  table->Constraints()->Add(T("PK_t"));
  // This constraint is later addressed as an index. No index of that name exists, so the
  // description has to reach the constraint instead.
  table->Constraints()->Add(T("UQ_t"));
  // An index is filed under its table's name as well, here dbo.t.IX_t, while a call gives the
  // table and the index as separate levels.
  const IndexDetailPtr index = Model().DocumentedIndices->Add(T("dbo.t.IX_t"));
  index->Name = T("IX_t");
  // A trigger is filed under its owner and not its table: the call for trigger tr on table t has
  // to look for dbo.tr.
  const TriggerDetailPtr trigger = Model().DocumentedTriggers->Add(T("dbo.tr"));
  const ViewDetailPtr view = Model().DocumentedViews->Add(T("dbo.v"));
  // A view has no column list of its own. Its columns are those of result set 1, so that is where
  // a column description belongs.
  view->ResultSets()->Add(T("1"), {})->Columns()->Add(T("a"), {});
  const ProcDetailPtr procedure = AddProcedure("dbo.p");
  // Parameters are stored without the @ sign, which the calls do write, so it has to be dropped
  // before the lookup.
  procedure->ParameterDetails()->Add(T("id"), {});
  const FunctionDetailPtr function = Model().DocumentedFunctions->Add(T("dbo.f"), {});
  function->Name = T("dbo.f");
  function->ParameterDetails()->Add(T("x"), {});
  // The columns and constraints of a function live in its returned table, filed under the
  // function's name. The calls at level 2 of dbo.f must be led there.
  const TableDetailPtr returned = function->TableDetails()->Add(T("dbo.f"), {}, true, 0);
  returned->Columns()->Add(T("c"));
  returned->Constraints()->Add(T("PK_f"));

  // The arguments bring their own inner quotes: "table', N't" is placed between N' and ' and so
  // gives both the level 1 type and its name. The same is done for level 2.
  auto call = [](const char* value, const char* level1, const char* level2) {
    return std::string(" exec sp_addextendedproperty N'MS_Description', N'") + value +
           "', N'SCHEMA', N'dbo', N'" + level1 + "', N'" + level2 + "\r\n";
  };
  ProcessOneBatch((call("pk", "table', N't", "constraint', N'PK_t'") + call("ix", "table', N't", "index', N'IX_t'") +
                   call("uq", "table', N't", "index', N'UQ_t'") + call("tr", "table', N't", "trigger', N'tr'") +
                   call("va", "view', N'v", "column', N'a'") + call("id", "procedure', N'p", "parameter', N'@id'") +
                   call("fx", "function', N'f", "parameter', N'@x'") + call("fc", "function', N'f", "column', N'c'") +
                   call("fk", "function', N'f", "constraint', N'PK_f'"))
                      .c_str());
  EXPECT_EQ(table->Constraints()->Find(T("PK_t"))->Description, T("pk"));
  EXPECT_EQ(index->Description, T("ix"));
  EXPECT_EQ(table->Constraints()->Find(T("UQ_t"))->Description, T("uq"));
  EXPECT_EQ(trigger->Description, T("tr"));
  EXPECT_EQ(view->ResultSets()->Find(T("1"))->Columns()->Item(T("a"))->Value, T("va"));
  EXPECT_EQ(procedure->ParameterDetails()->Find(T("id"))->Description, T("id"));
  EXPECT_EQ(function->ParameterDetails()->Find(T("x"))->Description, T("fx"));
  EXPECT_EQ(returned->Columns()->Find(T("c"))->Description, T("fc"));
  EXPECT_EQ(returned->Constraints()->Find(T("PK_f"))->Description, T("fk"));
  // The level-1 object and the index and trigger found at level 2 receive
  // the batch once each.
  for (const DocumentedObject* object : std::initializer_list<const DocumentedObject*>{
           table.get(), index.get(), trigger.get(), view.get(), procedure.get(), function.get()}) {
    // The text N'pk' stands in the first call of the batch and nowhere else, so counting it counts
    // copies of the batch. The table is named by four calls and must still hold one copy.
    EXPECT_EQ(Occurrences(object->EMSource, T("N'pk'")), 1u) << platform::ToUtf8(object->Name);
  }
  // Each of the nine calls found its part, so none had anything to report.
  EXPECT_TRUE(LogLines().empty());
}

// The levels are added to the end of a call, and line is the start of the expected message, up to
// the point where kNotProcessed takes over.
struct MissingCase {
  const char* levels;
  const char* line;
};

// Each missing object or part writes its line while its switch is on.
TEST_F(EMDescriptionTest, ObjectsNotThereWriteTheirLineWhileTheirSwitchIsOn) {
  // These parents exist but have no parts, so the cases about a column, index or parameter get
  // past level 1 and fail at level 2.
  AddTable("dbo.t");
  Model().DocumentedViews->Add(T("dbo.v"))->ResultSets()->Add(T("1"), {});
  AddProcedure("dbo.p");
  Model().DocumentedFunctions->Add(T("dbo.f"), {})->Name = T("dbo.f");
  // The first four cases lack the level 1 object and the others lack a part of it. A parameter is
  // reported with its @ sign, as written in the call.
  const MissingCase cases[] = {
      {"N'table', N'Missing'", "The table [dbo.Missing"},
      {"N'view', N'Missing'", "The view [dbo.Missing"},
      {"N'procedure', N'Missing'", "The procedure [dbo.Missing"},
      {"N'function', N'Missing'", "The function [dbo.Missing"},
      {"N'table', N't', N'column', N'x'", "The column [x] on table [dbo.t"},
      {"N'table', N't', N'constraint', N'x'", "The constraint [x] on table [dbo.t"},
      {"N'table', N't', N'index', N'x'", "The index [x] on table [dbo.t"},
      {"N'table', N't', N'trigger', N'x'", "The trigger [x] on table [dbo.t"},
      {"N'view', N'v', N'column', N'x'", "The column [x] on view [dbo.v"},
      {"N'view', N'v', N'index', N'x'", "The index [x] on view [dbo.v"},
      {"N'view', N'v', N'trigger', N'x'", "The trigger [x] on view [dbo.v"},
      {"N'procedure', N'p', N'parameter', N'@x'", "The parameter [@x] of stored procedure [dbo.p"},
      {"N'function', N'f', N'parameter', N'@x'", "The parameter [@x] of function [dbo.f"},
  };
  // The log is cleared first, so that a line found afterwards belongs to this call.
  auto run = [&](const MissingCase& c) {
    ClearLog();
    ProcessOneBatch((std::string(" exec sp_addextendedproperty N'MS_Description', N'd', N'user', N'dbo', ") + c.levels)
                        .c_str());
  };
  for (const MissingCase& c : cases) {
    run(c);
    // No parsing switch is on yet. An object of a kind the user chose not to parse is bound to be
    // missing, so it is not worth a line.
    EXPECT_TRUE(LogLines().empty()) << c.levels;
  }
  Settings().ParseTables = Settings().ParseViews = Settings().ParseProcs = Settings().ParseFunctions = true;
  Settings().ParseIndicies = Settings().ParseTriggers = true;
  for (const MissingCase& c : cases) {
    run(c);
    EXPECT_TRUE(Logged(std::string(c.line) + kNotProcessed)) << c.levels;
  }
  // When a part is named, a missing function is reported with a text of its own, so the shared
  // ending cannot be used. The wording is checked exactly as the program writes it.
  run({"N'function', N'Missing', N'parameter', N'@x'", ""});
  EXPECT_TRUE(Logged("The function [dbo.Missing] has not be processed.  Enterprise manager documentation will not be "
                     "added for it."));
  // A constraint of a function also has its own text. The function exists but has no returned
  // table, which must be handled like a table without that constraint.
  run({"N'function', N'f', N'constraint', N'c'", ""});
  EXPECT_TRUE(Logged("The constraint [c] for function [dbo.f] was not found in the processed collection.  Enterprise "
                     "manager documentation will not be added for it."));
  run({"N'function', N'f', N'column', N'c'", ""});
  // A column that is not found in a function is passed over in silence, unlike one of a table or
  // view.
  EXPECT_TRUE(LogLines().empty());
  // A level 2 kind that tables do not take is a different matter from a missing part: the line
  // names the kind and the table but not the part.
  run({"N'table', N't', N'statistic', N's'", ""});
  EXPECT_TRUE(Logged("The extended property level 2 operand of [statistic] on table [dbo.t] is not supported.  "
                     "Associated documentation will not be added"));
  // A column is a valid kind under a table, yet a procedure does not take it. The kinds are
  // checked for each parent separately.
  run({"N'procedure', N'p', N'column', N'c'", ""});
  EXPECT_TRUE(Logged("The extended property level 2 operand of [column] on stored procedure [dbo.p] is not "
                     "supported.  Associated documentation will not be added"));
}

// No parsing switch is set here, and the lines still have to appear, because what is reported is a
// kind that is not supported and not an object that is missing.
TEST_F(EMDescriptionTest, UnsupportedLevelsAreLoggedWhateverTheSwitches) {
  ProcessOneBatch(" exec sp_addextendedproperty N'MS_Description', N'd', N'user', N'dbo', N'queue', N'q'\r\n"
                  " EXECUTE [sys].[sp_addextendedproperty] N'MS_Description', N'd', N'SCHEMA', [Person], NULL, NULL, "
                  "NULL, NULL;\r\n"
                  " EXECUTE [sys].[sp_addextendedproperty] N'MS_Description', N'd', N'FILEGROUP', [PRIMARY];\r\n"
                  " EXECUTE [sys].[sp_addextendedproperty] N'MS_Description', N'Whole database', NULL, NULL, NULL, "
                  "NULL;\r\n"
                  " exec sp_addextendedproperty N'MS_Description', N'd'");
  // Five calls give three lines, in the order of the calls. The last two name no level at all, one
  // with nulls and one by leaving the arguments out: they describe the database itself and are
  // passed over without a line.
  EXPECT_EQ(LogLines(), (std::vector<Text>{
                            T("The extended property level 1 operand of [queue] is not supported.  Associated "
                              "documentation will not be added"),
                            T("The extended property level 0 operand of [SCHEMA] is not supported.  Associated "
                              "documentation will not be added"),
                            T("The extended property level 0 operand of [FILEGROUP] is not supported.  Associated "
                              "documentation will not be added"),
                        }));
}

// The call gives the type 'table' and stops before a name. The table dbo.t exists, so its empty
// description shows that no guess was made.
TEST_F(EMDescriptionTest, ALevelTypeWithoutItsNameEndsTheCall) {
  const TableDetailPtr table = AddTable("dbo.t");
  ProcessOneBatch(" exec sp_addextendedproperty N'MS_Description', N'd', N'user', N'dbo', N'table'");
  EXPECT_EQ(table->Description, T(""));
  EXPECT_TRUE(Logged("Attempt to obtain Enterprise Manager properties failed reading the Level 1 Type in file "
                     "[test.sql].  Property was not added."));
  // A second line follows from the same call: with level 1 unreadable, only 'user' at level 0 is
  // left, and that is not a kind that can be described by itself.
  EXPECT_TRUE(Logged("The extended property level 0 operand of [user] is not supported.  Associated documentation "
                     "will not be added"));
}

TEST_F(EMDescriptionTest, TypesAtLevelZeroOrUnderASchema) {
  // Needed for the last check, since the line about a missing type depends on this switch.
  Settings().ParseUDTs = true;
  const UDTDetailPtr phone = Run().Engine->UDTs().Add(T("phone"));
  const UDTDetailPtr zip = Run().Engine->UDTs().Add(T("zip"));
  // A type can be named at level 0, as phone is, or at level 1 under a schema, as zip is. Both are
  // looked up by the bare name, so the schema dbo is not part of the key.
  ProcessOneBatch(" exec sp_addextendedproperty N'MS_Description', N'A phone number', N'type', N'phone'\r\n"
                  " exec sp_addextendedproperty N'MS_Description', N'A postcode', N'schema', N'dbo', N'type', N'zip'\r\n"
                  " exec sp_addextendedproperty N'MS_Description', N'x', N'type', N'none'");
  EXPECT_EQ(phone->Description, T("A phone number"));
  EXPECT_EQ(zip->Description, T("A postcode"));
  EXPECT_TRUE(Logged(std::string("The user defined type [none") + kNotProcessed));
}

}  // namespace
}  // namespace fendrake

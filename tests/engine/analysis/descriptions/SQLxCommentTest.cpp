// COMMENT ON statements through the batch classifier, in SQL Anywhere and
// Firebird: the objects they describe are built in the model as their
// parsers would store them.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/analysis/AnalysisFixture.h"

namespace fendrake {
namespace {

using platform::T;

// The leading bracket closes the object name, so a test puts only the head of the message in
// front, such as "The table [x".
constexpr const char* kNotProcessed = "] has not been processed.  COMMENT documentation will not be added for it.";

size_t Occurrences(const Text& text, const Text& part) {
  size_t count = 0;
  // The search goes on behind each hit, so overlapping hits count once. The part must not be
  // empty, or the position would never move and the loop would not end.
  for (size_t at = text.find(part); at != Text::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// SQL Anywhere is the dialect each test starts with; a test for Firebird switches in its own body,
// before the batch it wants read that way.
class SQLxCommentTest : public testing::AnalysisTest {
 protected:
  void SetUp() override {
    AnalysisTest::SetUp();
    SetEngineDialect(kDialectSqlAnywhere);
    Settings().UseExtendedProperties = true;
  }
  ObjectCollections& Model() { return Run().Model.Current; }
  TableDetailPtr AddTable(const char* name) { return Model().DocumentedTables->Add(T(name), {}, true, 0); }
  bool Logged(const std::string& line) const {
    // Whole lines are compared, so the expected text must be the complete message and not a piece
    // of it.
    const std::vector<Text> lines = LogLines();
    return std::find(lines.begin(), lines.end(), platform::FromUtf8(line)) != lines.end();
  }
};

TEST_F(SQLxCommentTest, TableAndColumnWithTheBatchAsSourceOncePerBatch) {
  const TableDetailPtr orders = AddTable("dbo.Orders");
  orders->Columns()->Add(T("OrderDate"));
  // The first description wins: the third statement names the same table and changes nothing. The
  // column is given without the owner and still reaches dbo.Orders. Three statements touch the
  // table, yet its source receives the batch once.
  ProcessOneBatch(" COMMENT ON TABLE dbo.Orders IS 'Customer orders';\r\n"
                  "COMMENT ON COLUMN Orders.OrderDate IS 'When';\r\n"
                  "comment on table dbo.Orders is 'Again';");
  EXPECT_EQ(orders->Description, T("Customer orders"));
  EXPECT_EQ(orders->Columns()->Find(T("OrderDate"))->Description, T("When"));
  EXPECT_EQ(Occurrences(orders->Source, T("COMMENT ON TABLE dbo.Orders")), 1u);
  EXPECT_TRUE(orders->EMSource.empty());
  // A later batch cannot replace the description, but its text still joins the table's source.
  ProcessOneBatch(" COMMENT ON TABLE Orders IS 'Later';");
  EXPECT_EQ(orders->Description, T("Customer orders"));
  EXPECT_EQ(Occurrences(orders->Source, T("'Later'")), 1u);
}

// A batch that defines the table and comments on it is the table's source
// once.
TEST_F(SQLxCommentTest, TheDefiningBatchIsNotAddedAgain) {
  Settings().ParseTables = true;
  Settings().IncludeSource = true;
  const char* batch = " CREATE TABLE orders (id int);\r\nCOMMENT ON TABLE orders IS 'Orders';";
  ProcessOneBatch(batch);
  const TableDetailPtr orders = Model().DocumentedTables->Find(T("orders"));
  ASSERT_TRUE(orders);
  EXPECT_EQ(orders->Description, T("Orders"));
  EXPECT_EQ(Occurrences(orders->Source, T("COMMENT ON TABLE")), 1u) << platform::ToUtf8(orders->Source.text());
}

struct CommentCase {
  const char* comment;
  const char* description;
};

// An unquoted NULL in any case is no comment; a quoted one is text.
TEST_F(SQLxCommentTest, CommentTexts) {
  // The outer quotes go and each doubled quote inside becomes one, so 'It''s ''quoted''' is stored
  // as It's 'quoted'. Blanks at both ends are trimmed, and SQL words within the quotes remain
  // plain text.
  const CommentCase cases[] = {
      {"NULL", ""},
      {"null", ""},
      {"'NULL'", "NULL"},
      {"'It''s ''quoted'''", "It's 'quoted'"},
      {"'  padded  '", "padded"},
      {"'select * from t where a = ''x'''", "select * from t where a = 'x'"},
  };
  for (const CommentCase& c : cases) {
    // Every case needs a table without a description, because one that is already set would be
    // kept and hide the new text.
    const TableDetailPtr table = AddTable("t");
    ProcessOneBatch((std::string(" COMMENT ON TABLE t IS ") + c.comment + ";").c_str());
    EXPECT_EQ(table->Description, T(c.description)) << c.comment;
  }
}

TEST_F(SQLxCommentTest, AnythingButIsPassesOver) {
  const TableDetailPtr table = AddTable("t");
  // The first statement has no IS, the second has a longer word in its place, and the third has a
  // line break before IS. As the first description taken is kept, a wrongly read 'x' or 'y' would
  // still stand at the end instead of 'z'. The last statement also shows that the closing
  // semicolon can be left out.
  ProcessOneBatch(" COMMENT ON TABLE t 'x'; COMMENT ON TABLE t ISx 'y'; COMMENT ON TABLE t\r\nIS 'z'");
  EXPECT_EQ(table->Description, T("z"));
}

TEST_F(SQLxCommentTest, AnywhereKinds) {
  const ViewDetailPtr view = Model().DocumentedViews->Add(T("v"));
  const FunctionDetailPtr function = Model().DocumentedFunctions->Add(T("dbo.f"), {});
  const ProcDetailPtr procedure = Procedures().Add(T("dbo.p"), {});
  const TableDetailPtr table = AddTable("DBA.t");
  // A foreign key is looked for among the constraints of its table, so DBA.t.fk_t is read as table
  // DBA.t and constraint fk_t.
  table->Constraints()->Add(T("fk_t"));
  const IndexDetailPtr index = Model().DocumentedIndices->Add(T("DBA.t.ix"));
  index->Name = T("ix");
  // The trigger is stored under owner and name, while the statement puts the table between them:
  // DBA.t.tr has to find DBA.tr.
  const TriggerDetailPtr trigger = Model().DocumentedTriggers->Add(T("DBA.tr"));
  // PROCEDURE also covers functions: f is no stored procedure, so the comment goes to the function
  // dbo.f, found although the owner is not given.
  ProcessOneBatch(" COMMENT ON MATERIALIZED VIEW v IS 'mv';\r\n"
                  " COMMENT ON PROCEDURE f IS 'fn';\r\n"
                  " COMMENT ON PROCEDURE dbo.p IS 'pr';\r\n"
                  " COMMENT ON FOREIGN KEY DBA.t.fk_t IS 'fk';\r\n"
                  " COMMENT ON INDEX DBA.t.ix IS 'ix';\r\n"
                  " COMMENT ON TRIGGER DBA.t.tr IS 'tr';");
  EXPECT_EQ(view->Description, T("mv"));
  EXPECT_EQ(function->Description, T("fn"));
  EXPECT_EQ(procedure->Description, T("pr"));
  EXPECT_EQ(table->Constraints()->Find(T("fk_t"))->Description, T("fk"));
  EXPECT_EQ(index->Description, T("ix"));
  EXPECT_EQ(trigger->Description, T("tr"));
  // The index itself receives the batch, not its table (which the foreign
  // key gave it once).
  EXPECT_EQ(Occurrences(index->Source, T("COMMENT ON INDEX")), 1u);
  EXPECT_EQ(Occurrences(table->Source, T("COMMENT ON INDEX")), 1u);
  // A statement that misses its object would leave a line here, so the empty log confirms that all
  // six were matched.
  EXPECT_TRUE(LogLines().empty());
}

TEST_F(SQLxCommentTest, FirebirdKinds) {
  SetEngineDialect(kDialectFirebird);
  const FunctionDetailPtr external = Model().DocumentedFunctions->Add(T("f"), {});
  // A domain is held with the engine's user types, not in the current model's collections.
  const UDTDetailPtr domain = Run().Engine->UDTs().Add(T("d"));
  const ProcDetailPtr procedure = Procedures().Add(T("p"), {});
  procedure->ParameterDetails()->Add(T("a"), {});
  // PARAMETER covers output as well: p.a is found among the parameters, p.total among the
  // parameterized columns of result set 1.
  procedure->ResultSets()->Add(T("1"), {})->ParameterizedColumns()->Add(T("total"), {});
  // The index is stored under table and name, but the statement gives only ix_date, so the match
  // has to come from the Name field set here.
  const IndexDetailPtr index = Model().DocumentedIndices->Add(T("orders.ix_date"));
  index->Name = T("ix_date");
  const ViewDetailPtr view = Model().DocumentedViews->Add(T("v"));
  view->ResultSets()->Add(T("1"), {})->Columns()->Add(T("c"), {});
  const RolePtr role = Model().Roles->Add(T("clerk"), {});
  // Exceptions are looked up among the system messages, which belong to the whole model and not to
  // its current collections.
  const ErrorDetailPtr message = Run().Model.SystemMessages->Add(T("too_late"), true);
  ProcessOneBatch(" COMMENT ON EXTERNAL FUNCTION f IS 'ext';\r\n"
                  " COMMENT ON DOMAIN d IS 'dom';\r\n"
                  " COMMENT ON PARAMETER p.a IS 'in';\r\n"
                  " COMMENT ON PARAMETER p.total IS 'out';\r\n"
                  " COMMENT ON PARAMETER p.unknown IS 'none';\r\n"
                  " COMMENT ON INDEX ix_date IS 'by date';\r\n"
                  " COMMENT ON COLUMN v.c IS 'view column';\r\n"
                  " COMMENT ON COLUMN v.d IS 'not listed';\r\n"
                  " COMMENT ON ROLE clerk IS 'role';\r\n"
                  " COMMENT ON EXCEPTION too_late IS 'exc';\r\n"
                  " COMMENT ON EXCEPTION unknown IS 'none';");
  EXPECT_EQ(external->Description, T("ext"));
  EXPECT_EQ(domain->Description, T("dom"));
  EXPECT_EQ(procedure->ParameterDetails()->Find(T("a"))->Description, T("in"));
  EXPECT_EQ(procedure->ResultSets()->Find(T("1"))->ParameterizedColumns()->Find(T("total"))->Description, T("out"));
  EXPECT_EQ(index->Description, T("by date"));
  // A view column keeps its comment in Value, unlike the other objects here, which keep it in
  // Description.
  EXPECT_EQ(view->ResultSets()->Find(T("1"))->Columns()->Item(T("c"))->Value, T("view column"));
  EXPECT_EQ(role->Description, T("role"));
  EXPECT_EQ(message->Description, T("exc"));
  // Three statements name the procedure p, and its source still holds the batch only once.
  EXPECT_EQ(Occurrences(procedure->Source, T("COMMENT ON PARAMETER p.a")), 1u);
  EXPECT_EQ(Occurrences(view->Source, T("COMMENT ON COLUMN v.c")), 1u);
  // The misses p.unknown, v.d and the exception unknown leave no line. In
  // ObjectsNotThereAreLogged, p.a and v.c do leave one, but there the procedure and the view have
  // no result set.
  EXPECT_TRUE(LogLines().empty());
}

// Firebird names an index alone; another owner than dbo is found under the
// whole name.
TEST_F(SQLxCommentTest, IndicesUnderTheWholeNameGiven) {
  const IndexDetailPtr owned = Model().DocumentedIndices->Add(T("DBA.Orders.IX"));
  owned->Name = T("IX");
  const IndexDetailPtr dbo = Model().DocumentedIndices->Add(T("dbo.Orders.IX2"));
  dbo->Name = T("IX2");
  // DBA.Orders.IX is found as written. Orders.IX2 is not stored under that name and is found only
  // once dbo is put in front, as dbo.Orders.IX2.
  ProcessOneBatch(" COMMENT ON INDEX DBA.Orders.IX IS 'owned';\r\n"
                  " COMMENT ON INDEX Orders.IX2 IS 'retried';\r\n"
                  " COMMENT ON INDEX Orders.IX3 IS 'missing';\r\n"
                  " COMMENT ON INDEX IX4 IS 'missing';");
  EXPECT_EQ(owned->Description, T("owned"));
  EXPECT_EQ(dbo->Description, T("retried"));
  // The message names the table only when the statement did: IX3 came with Orders, IX4 came alone.
  EXPECT_TRUE(Logged(std::string("The index [IX3] on table [Orders") + kNotProcessed));
  EXPECT_TRUE(Logged(std::string("The index [IX4") + kNotProcessed));
}

TEST_F(SQLxCommentTest, ObjectsNotThereAreLogged) {
  const TableDetailPtr table = AddTable("t");
  Procedures().Add(T("p"), {});
  // Table t and procedure p exist but are empty, so both kinds of miss occur: the owning object is
  // absent (x.c), or it is there without the named part (t.x).
  ProcessOneBatch(" COMMENT ON TABLE x IS 'a'; COMMENT ON COLUMN t.x IS 'a'; COMMENT ON COLUMN x.c IS 'a';\r\n"
                  " COMMENT ON VIEW x IS 'a'; COMMENT ON PROCEDURE x IS 'a'; COMMENT ON TRIGGER x IS 'a';\r\n"
                  " COMMENT ON FOREIGN KEY t.x IS 'a'; COMMENT ON FOREIGN KEY x.y IS 'a';");
  SetEngineDialect(kDialectFirebird);
  // The view has no result set, so its column c cannot be found and is reported as a column on a
  // view, not on a table.
  Model().DocumentedViews->Add(T("v"));
  ProcessOneBatch(" COMMENT ON DOMAIN x IS 'a'; COMMENT ON ROLE x IS 'a'; COMMENT ON EXTERNAL FUNCTION x IS 'a';\r\n"
                  " COMMENT ON PARAMETER x.a IS 'a'; COMMENT ON PARAMETER p.a IS 'a'; COMMENT ON COLUMN v.c IS 'a';\r\n"
                  " COMMENT ON PROCEDURE x IS 'a';");
  for (const char* head : {"The table [x", "The column [x] on table [t", "The view [x", "The procedure [x",
                           "The trigger [x", "The foreign key [x] on table [t", "The domain [x", "The role [x",
                           "The function [x", "The parameter [a] on procedure [p", "The column [c] on view [v"}) {
    EXPECT_TRUE(Logged(std::string(head) + kNotProcessed)) << head;
  }
  // One line for each statement: eight from the first batch and seven from the second. The count
  // also covers the misses that are not in the list of heads, such as x.c and x.y.
  EXPECT_EQ(LogLines().size(), 15u);
}

}  // namespace
}  // namespace fendrake

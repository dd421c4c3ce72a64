/*
 * Runs the batch predicates over short SQL snippets and checks what each answers. A predicate
 * takes only the text, while the dialect is engine-wide state, so the table test sets the dialect
 * before every call and puts the engine back on SQL Server 2000 when it is through. The second
 * test covers code with nothing in front of its first keyword, and sets no dialect of its own.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/analysis/batch/BatchTests.h"
#include "engine/support/EngineDialect.h"

namespace fendrake {
namespace {

using platform::T;

// A row pairs a predicate with one snippet and the dialect it is read in. Rows don't depend on
// each other, so they can be added or reordered freely.
struct Case {
  // Used only in the failure message, so it may repeat from row to row.
  const char* name;
  std::function<bool(TextView)> test;
  int32_t dialect;
  const char* code;
  bool expected;
};

TEST(BatchTestsTest, EachTestOnTheExamplesOfItsKind) {
  // Near misses matter as much as hits: "create procedures", "create viewer" and "create tables"
  // hold a keyword as the start of a longer word and must fail. Some snippets change their answer
  // with the dialect alone: "create type t from int" is no type batch in dialect 1 but is one in
  // dialect 4.
  const Case cases[] = {
      {"proc", IsProcedureBatch, 1, " create or alter procedure p as", true},
      {"proc", IsProcedureBatch, 1, " recreate procedure p", true},
      {"proc", IsProcedureBatch, 1, "CREATE PROC p AS", true},
      {"proc", IsProcedureBatch, 1, "alter procedure dbo.p", true},
      {"proc", IsProcedureBatch, 1, "create procedures", false},
      {"proc", IsProcedureBatch, 1, "select 'create' procedure", false},
      {"proc", IsProcedureBatch, 1, "exec create_procedure_x", false},
      {"view", IsViewBatch, 1, "create view v as select 1", true},
      {"view", IsViewBatch, 1, "create materialized view v", true},
      {"view", IsViewBatch, 1, "create viewer", false},
      {"trigger", IsTriggerBatch, 1, "create or alter trigger t on x", true},
      {"trigger", IsTriggerBatch, 2, "recreate trigger t", true},
      {"index", IsIndexBatch, 1, "create unique clustered index ix on t(a)", true},
      {"index", IsIndexBatch, 1, "create primary xml index ix on t(x)", true},
      {"index", IsIndexBatch, 2, "create descending index ix on t(a)", true},
      {"index", IsIndexBatch, 1, "create table t (a int)", false},
      {"table", IsTableBatch, 1, "create table t (a int)", true},
      {"table", IsTableBatch, 1, "alter table t add b int", true},
      {"table", IsTableBatch, 2, "recreate table t (a int)", true},
      {"table", IsTableBatch, 1, "create tables", false},
      {"function", IsFunctionBatch, 1, "create function f() returns int", true},
      {"function", IsFunctionBatch, 2, "declare external function f", true},
      {"function", IsFunctionBatch, 2, "create function f", false},
      {"udt", IsUDTBatch, 1, "exec sp_addtype t, 'int'", true},
      {"udt", IsUDTBatch, 1, "create type t from int", false},
      {"udt", IsUDTBatch, 4, "create type t from int", true},
      {"udt", IsUDTBatch, 4, "execute sp_addtype t, 'int'", true},
      {"udt", IsUDTBatch, 2, "create domain d as integer", true},
      {"udt", IsUDTBatch, 3, "create datatype d integer", true},
      {"udt", IsUDTBatch, 3, "call sp_addtype d, int", true},
      {"udt", IsUDTBatch, 3, "call sp_addtype(d, 'int')", true},
      {"udt", IsUDTBatch, 3, "exec sp_addtype d, 'int'", true},
      {"udt", IsUDTBatch, 3, "call sp_addtypes(d, 'int')", false},
      {"em", IsEMDescriptionBatch, 1, "exec sp_addextendedproperty 'MS_Description'", true},
      {"em", IsEMDescriptionBatch, 2, "exec sp_addextendedproperty", false},
      {"em", IsEMDescriptionBatch, 2, "comment on table t is 'x'", true},
      {"em", IsEMDescriptionBatch, 4, "comment on table t is 'x'", false},
      {"drop", IsDropBatch, 1, " drop synonym s ", true},
      // Keywords in any case.
      {"view", IsViewBatch, 1, "ALTER VIEW v AS select 1", true},
      {"trigger", IsTriggerBatch, 1, "Create Trigger t on x", true},
      {"index", IsIndexBatch, 1, "CREATE NONCLUSTERED INDEX ix ON t(a)", true},
      {"table", IsTableBatch, 1, "CREATE TABLE t (a int)", true},
      {"function", IsFunctionBatch, 1, "CREATE FUNCTION f() RETURNS int", true},
      {"udt", IsUDTBatch, 1, "EXEC SP_ADDTYPE t, 'int'", true},
      {"udt", IsUDTBatch, 3, "CREATE DataType d integer", true},
      {"em", IsEMDescriptionBatch, 1, "EXEC SP_AddExtendedProperty 'MS_Description'", true},
      {"em", IsEMDescriptionBatch, 2, "COMMENT ON table t is 'x'", true},
      {"drop", IsDropBatch, 1, "DROP PROCEDURE p ", true},
      {"drop", IsDropBatch, 1, "drop datatype x ", true},
      {"drop", IsDropBatch, 1, "drop proc p", true},
      {"drop", IsDropBatch, 1, "drop procedure", false},
      {"drop", IsDropBatch, 1, "drop database d", false},
  };
  for (const Case& c : cases) {
    // Has to come before the predicate runs, since the dialect can't be passed to it and would
    // otherwise be the previous row's.
    SetEngineDialect(c.dialect);
    // EXPECT rather than ASSERT: a failing row neither hides the later ones nor skips the reset
    // below the loop. The dialect is printed because the same snippet can stand in several rows.
    EXPECT_EQ(c.test(T(c.code)), c.expected) << c.name << " (dialect " << c.dialect << "): " << c.code;
  }
  // The setting outlives this test, and tests run later in the same process would inherit the last
  // row's dialect.
  SetEngineDialect(kDialectSqlServer2000);
}

TEST(BatchTestsTest, PatternAtTheVeryStartOfTheCodeMatches) {
  // The blank put in front lets "\b" see a word start at the first character.
  EXPECT_TRUE(IsProcedureBatch(T("create procedure p as")));
  // The same edge for DROP, whose rows in the table above mix code with and without a leading
  // blank.
  EXPECT_TRUE(IsDropBatch(T("drop table t ")));
}

}  // namespace
}  // namespace fendrake

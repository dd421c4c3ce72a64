// Statement and result-set analysis: the procedures of the First Responder
// Kit in the shared corpus (MB/s of batch text), the analysis steps alone on
// their comment-free code, and generated files of many small GO-separated
// procedures, whose time must grow linearly with their number.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "bench/BenchCorpus.h"
#include "bench/BenchSupport.h"
#include "engine/analysis/batch/BatchClassifier.h"
#include "engine/analysis/statements/BodyAnalysis.h"
#include "engine/analysis/text/CommentSplit.h"
#include "engine/model/ErrorDetails.h"
#include "engine/model/Roles.h"
#include "engine/support/EngineDialect.h"

namespace {

namespace fs = std::filesystem;
using namespace fendrake;
using platform::T;
using platform::Text;

// A run that reads procedures.
struct BenchRun : bench::BenchRun {
  BenchRun() : bench::BenchRun("statement-analysis") { run->Settings.ParseProcs = true; }
};

using bench::BatchesOf;
using bench::SizeOf;

std::vector<Text> FirstResponderKitBatches() {
  std::vector<Text> batches;
  const fs::path folder = BenchCorpusFolder() / "tsql2005" / "first-responder-kit";
  if (!fs::is_directory(folder)) return batches;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".sql") continue;
    const Text raw = platform::ReadTextFile(entry.path()).value_or(Text());
    for (Text& batch : BatchesOf(raw, T(entry.path().filename().string()))) batches.push_back(std::move(batch));
  }
  return batches;
}

void ProcessAll(BenchRun& bench, const std::vector<Text>& batches) {
  bench.run->Model.Current.DocumentedProcedures->RemoveAll();
  for (const Text& batch : batches) {
    bench.run->State.ResetForBatch(false);
    ProcessBatch(bench.ctx, batch);
  }
}

void BM_FirstResponderKitProcedures(benchmark::State& state) {
  SetEngineDialect(kDialectSqlServer2005);
  const std::vector<Text> batches = FirstResponderKitBatches();
  if (batches.empty()) {
    state.SkipWithError("no corpus");
    return;
  }
  BenchRun bench;
  for (auto _ : state) ProcessAll(bench, batches);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SizeOf(batches)));
}
BENCHMARK(BM_FirstResponderKitProcedures)->Unit(benchmark::kMillisecond);

// The statement and result-set steps alone, on the code of each batch.
void AnalyseAll(BenchRun& bench, const std::vector<Text>& code) {
  for (const Text& text : code) {
    bench.run->State.ResetForBatch(false);
    bench.ctx.StartLinkLists();
    CheckNature(bench.ctx, text);
    CheckReturnValues(bench.ctx, text);
    CheckResultSets(bench.ctx, text);
    CheckFunctions(bench.ctx, text);
  }
}

std::vector<Text> CodeOf(const std::vector<Text>& batches) {
  std::vector<Text> code;
  for (const Text& batch : batches) {
    Text comments;
    code.push_back(ExtractComments(batch, comments));
  }
  return code;
}

void BM_FirstResponderKitAnalysisSteps(benchmark::State& state) {
  SetEngineDialect(kDialectSqlServer2005);
  const std::vector<Text> code = CodeOf(FirstResponderKitBatches());
  if (code.empty()) {
    state.SkipWithError("no corpus");
    return;
  }
  BenchRun bench;
  for (auto _ : state) AnalyseAll(bench, code);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SizeOf(code)));
}
BENCHMARK(BM_FirstResponderKitAnalysisSteps)->Unit(benchmark::kMillisecond);

Text GeneratedFile(int64_t count) {
  Text text;
  for (int64_t i = 0; i < count; ++i) {
    const Text n = platform::ToText(i);
    text += T("create procedure dbo.p_") + n + T(" @a int as\r\nbegin\r\n  select o.*, c.name as customer from dbo.Orders o join dbo.Customers c on o.cid = c.id where o.id = @a and exists (select 1 from dbo.t_") + n +
            T(")\r\n  exec dbo.p_") + platform::ToText(i + 1) +
            T(" @a\r\n  insert into #work values (1)\r\n  update dbo.t_") + n +
            T(" set a = dbo.f(1)\r\n  return (0);\r\nend\r\ngo\r\n");
  }
  return text;
}

// Time per procedure must not grow with the file: compare 5,000 and 20,000.
void BM_GeneratedProcedures(benchmark::State& state) {
  SetEngineDialect(kDialectSqlServer2000);
  const std::vector<Text> batches = BatchesOf(GeneratedFile(state.range(0)), T("generated.sql"));
  BenchRun bench;
  for (auto _ : state) ProcessAll(bench, batches);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SizeOf(batches)));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GeneratedProcedures)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The analysis steps alone on the same generated procedures.
void BM_GeneratedAnalysisSteps(benchmark::State& state) {
  SetEngineDialect(kDialectSqlServer2000);
  const std::vector<Text> code = CodeOf(BatchesOf(GeneratedFile(state.range(0)), T("generated.sql")));
  BenchRun bench;
  for (auto _ : state) AnalyseAll(bench, code);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SizeOf(code)));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GeneratedAnalysisSteps)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// One procedure, one shape of nesting or chaining N long: each reading must
// take its own length, so the time grows as N.
void AnalyseOneProcedure(benchmark::State& state, const Text& procedure, bool raisedErrors = false) {
  SetEngineDialect(kDialectSqlServer2005);
  const std::vector<Text> batches = BatchesOf(procedure, T("shape.sql"));
  BenchRun bench;
  bench.run->Settings.ParseRaiseErrors = raisedErrors;
  for (auto _ : state) ProcessAll(bench, batches);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SizeOf(batches)));
  state.SetComplexityN(state.range(0));
}

// SELECT @m = 'start' + CHAR(10) + 'x0 ' + CASE ... END + ';' + 'x1 ' + ...,
// as index-maintenance procedures build their messages: each CASE block is
// read once (time doubled with each block).
Text CaseChainAssignment(int64_t terms) {
  Text text = T("create procedure dbo.chain @a int as\r\ndeclare @m varchar(max)\r\nselect @m = 'start' + CHAR(10)");
  for (int64_t i = 0; i < terms; ++i) {
    const Text n = platform::ToText(i);
    text += T(" + 'x") + n + T(" ' + CASE WHEN @a = ") + n + T(" THEN 'y' ELSE 'z' END + ';'");
  }
  return text + T("\r\ngo\r\n");
}

void BM_CaseChainAssignment(benchmark::State& state) { AnalyseOneProcedure(state, CaseChainAssignment(state.range(0))); }
BENCHMARK(BM_CaseChainAssignment)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// Sub-queries nested N deep, other than derived tables: each level's group
// is matched once for the whole text, a group met again takes what the
// first scan through it found, and the levels past the depth bound are
// passed over once, not met again from every level above them.
Text NestedSubQueries(int64_t depth, TextView head, TextView level, TextView innermost, TextView tail) {
  Text text = Text(head);
  for (int64_t i = 0; i < depth; ++i) text += level;
  text += innermost;
  for (int64_t i = 0; i < depth; ++i) text += U")";
  return text + Text(tail) + T("\r\ngo\r\n");
}

// WHERE a IN (SELECT a FROM dbo.T WHERE a IN (...)).
void BM_NestedInSubQueries(benchmark::State& state) {
  AnalyseOneProcedure(state, NestedSubQueries(state.range(0), U"create procedure dbo.nin as\r\nselect a from dbo.T where a in (",
                                              U"select a from dbo.T where a in (", U"1", U")"));
}
BENCHMARK(BM_NestedInSubQueries)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// SELECT (SELECT (... 1 FROM dbo.T)).
void BM_NestedScalarSubQueries(benchmark::State& state) {
  AnalyseOneProcedure(state, NestedSubQueries(state.range(0), U"create procedure dbo.nsc as\r\nselect ", U"(select ",
                                              U"1 from dbo.T", U""));
}
BENCHMARK(BM_NestedScalarSubQueries)->Arg(400)->Arg(800)->Arg(1600)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// (SELECT 1 UNION ALL (SELECT 1 UNION ALL (...))).
void BM_NestedUnionSubQueries(benchmark::State& state) {
  AnalyseOneProcedure(state, NestedSubQueries(state.range(0), U"create procedure dbo.nun as\r\n",
                                              U"(select 1 union all ", U"select 2", U""));
}
BENCHMARK(BM_NestedUnionSubQueries)->Arg(400)->Arg(800)->Arg(1600)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// SELECT @x = a0 + (b0 FROM dbo.T0; ... : each term after an operator that
// opens a group nothing closes writes a level-0 line, which quotes the head
// of the rest of the batch, not all of it, so the log and the time grow as N.
Text UnreadableTerms(int64_t count) {
  Text text = T("create procedure dbo.unread as\r\ndeclare @x int;\r\n");
  for (int64_t i = 0; i < count; ++i) {
    const Text n = platform::ToText(i);
    text += T("select @x = a") + n + T(" + (b") + n + T(" from dbo.T") + platform::ToText(i % 10) + T(";\r\n");
  }
  return text + T("go\r\n");
}

void BM_UnreadableTerms(benchmark::State& state) { AnalyseOneProcedure(state, UnreadableTerms(state.range(0))); }
BENCHMARK(BM_UnreadableTerms)->Arg(200)->Arg(400)->Arg(800)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// A procedure of N lines, each a keyword with a "(" or "[" directly after
// it that nothing closes («EXEC(», «INSERT INTO[»), as a broken or hostile
// script has them: each makes a statement whose reading looks for the
// close, which is found once for the text, not once for every statement
// after it to the end of the batch.
Text UnclosedAfterKeyword(int64_t count, TextView line) {
  Text text = T("create procedure dbo.unclosed as\r\nbegin\r\n");
  for (int64_t i = 0; i < count; ++i) {
    text += line;
    text += T("\r\n");
  }
  return text + T("end\r\ngo\r\n");
}

void BM_UnclosedAfterKeyword(benchmark::State& state, TextView line) {
  AnalyseOneProcedure(state, UnclosedAfterKeyword(state.range(0), line), true);
}
#define UNCLOSED_SHAPE(name, line)                                                                       \
  BENCHMARK_CAPTURE(BM_UnclosedAfterKeyword, name, U##line)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond) \
      ->Complexity(benchmark::oN)
UNCLOSED_SHAPE(exec_paren, "EXEC(");
UNCLOSED_SHAPE(exec_bracket, "EXEC[");
UNCLOSED_SHAPE(exec_status_paren, "EXEC @r =(");
UNCLOSED_SHAPE(insert_into_paren, "INSERT INTO(");
UNCLOSED_SHAPE(insert_into_bracket, "INSERT INTO[");
UNCLOSED_SHAPE(select_bracket, "SELECT[");
UNCLOSED_SHAPE(cursor_select_paren, "DECLARE c CURSOR FOR SELECT(");
UNCLOSED_SHAPE(update_bracket, "UPDATE[");
UNCLOSED_SHAPE(delete_from_paren, "DELETE FROM(");
UNCLOSED_SHAPE(delete_from_bracket, "DELETE FROM[");
UNCLOSED_SHAPE(truncate_table_bracket, "TRUNCATE TABLE[");
UNCLOSED_SHAPE(merge_bracket, "MERGE[");
UNCLOSED_SHAPE(raiserror_paren, "RAISERROR(");
#undef UNCLOSED_SHAPE

// One batch of many GRANT statements whose grantee cannot be read and many
// RAISERROR calls, as a fuzzed script had them: reading each statement must
// cost its own length, not the rest of the batch.
Text GrantsAndRaisedErrors(int64_t count) {
  Text text;
  for (int64_t i = 0; i < count; ++i) {
    const Text n = platform::ToText(i);
    text += T("GRANT ALL PRIVILEGES ON sales_") + n + T(" TOSCHEMA\r\nRAISERROR ('Failed %d', 16, 1, ") + n +
            T(")\r\n");
  }
  return text;
}

void BM_GrantsAndRaisedErrorsInOneBatch(benchmark::State& state) {
  SetEngineDialect(kDialectSqlServer2005);
  const Text batch = GrantsAndRaisedErrors(state.range(0));
  BenchRun bench;
  for (auto _ : state) {
    Roles roles;
    roles.ProcessRoles(batch, batch, Text(), T("grants.sql"));
    ErrorDetails errors;
    errors.ParseTSQLDetails(T("grants"), batch);
    benchmark::DoNotOptimize(roles.Count() + errors.Count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * batch.size()));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GrantsAndRaisedErrorsInOneBatch)
    ->Arg(2000)
    ->Arg(8000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// A permissions script: SELECT and INSERT on many objects granted to a few
// roles, each object named once with and once without its owner, now and
// then denied. Every role's permission lists and their object lists grow
// with the script, so time per statement must not.
std::vector<Text> GrantsToFewRoles(int64_t count) {
  static const char* const kRoles[] = {"Readers", "Writers", "Auditors"};
  std::vector<Text> statements;
  for (int64_t i = 0; i < count; ++i) {
    const Text n = platform::ToText(i / 2);
    const Text object = i % 2 == 0 ? T("dbo.Sales_") + n : T("[sales_") + n + T("]");
    const Text verb = i % 7 == 6 ? T("DENY ") : T("GRANT ");
    statements.push_back(verb + T("SELECT, INSERT ON ") + object + T(" TO ") + T(kRoles[i % 3]) + T(", ") +
                         T(kRoles[(i + 1) % 3]) + T("\r\n"));
  }
  return statements;
}

void ReportGrants(benchmark::State& state, size_t bytes) {
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.SetComplexityN(state.range(0));
}

// The whole script as one batch.
void BM_GrantsToFewRolesInOneBatch(benchmark::State& state) {
  SetEngineDialect(kDialectSqlServer2005);
  Text batch;
  for (const Text& statement : GrantsToFewRoles(state.range(0))) batch += statement;
  for (auto _ : state) {
    Roles roles;
    roles.ProcessRoles(batch, batch, Text(), T("grants.sql"));
    benchmark::DoNotOptimize(roles.Count());
  }
  ReportGrants(state, batch.size());
}
BENCHMARK(BM_GrantsToFewRolesInOneBatch)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// Each statement its own batch, as a script with GO after every statement
// gives them: each role records every batch that names it.
void BM_GrantsToFewRolesOneBatchEach(benchmark::State& state) {
  SetEngineDialect(kDialectSqlServer2005);
  const std::vector<Text> batches = GrantsToFewRoles(state.range(0));
  for (auto _ : state) {
    Roles roles;
    for (const Text& batch : batches) roles.ProcessRoles(batch, batch, Text(), T("grants.sql"));
    benchmark::DoNotOptimize(roles.Count());
  }
  ReportGrants(state, SizeOf(batches));
}
BENCHMARK(BM_GrantsToFewRolesOneBatchEach)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// A batch in which GRANT is a word that no TO or ON follows, as a fuzzed
// script had it: each statement may read only so far before it gives up.
void BM_UnclosedGrantsInOneBatch(benchmark::State& state) {
  SetEngineDialect(kDialectSqlServer2005);
  Text batch;
  for (int64_t i = 0; i < state.range(0); ++i) batch += T("grant select ");
  for (auto _ : state) {
    Roles roles;
    roles.ProcessRoles(batch, batch, Text(), T("grants.sql"));
    benchmark::DoNotOptimize(roles.Count());
  }
  ReportGrants(state, batch.size());
}
BENCHMARK(BM_UnclosedGrantsInOneBatch)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

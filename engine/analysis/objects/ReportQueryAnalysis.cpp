// The analysis of a report query's command text (ProcessRDLCommand): the
// statement analysis of a procedure body, its findings copied onto the
// query. The batch classifier calls it once for the command and once more
// for each dynamic SQL string in it; each later call adds to what the
// query holds.
#include <memory>

#include "engine/analysis/objects/ObjectParsers.h"
#include "engine/analysis/objects/TableParser.h"
#include "engine/analysis/statements/BodyAnalysis.h"
#include "engine/model/ReportQueryDetail.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"

namespace fendrake {

namespace {

using platform::LowerAscii;

// Returns the code as analysed, which the later steps read.
Text AnalyseCommand(const ParseContext& ctx, TextView code) {
  LetHostRunOrStop();
  Text body = AnalyseStatements(ctx, code, EngineDialect() == kDialectSqlAnywhere);
  Attributes& execs = **ctx.CurrentExecs;
  for (const AttributeItemPtr& entry : execs.Items()) {
    const Text key = LowerAscii(entry->Key);
    if (key == U"sp_addtype" || key == U"sp_addextendedproperty") execs.Remove(entry->Key);
  }
  return body;
}

// An empty list of the query becomes the working list (so the three link
// lists stay shared by the queries of a report); a list that already holds
// entries (a dynamic string's call, which worked on fresh lists) takes the
// new entries in.
template <class List, class AddAll>
void TakeOrAdd(std::shared_ptr<List>& held, const std::shared_ptr<List>& found, AddAll&& addAll) {
  if (!found || held == found) return;
  if (!held || held->Count() == 0) {
    held = found;
    return;
  }
  addAll(*held, *found);
}

void AddExecs(Attributes& into, const Attributes& from) {
  for (const AttributeItemPtr& entry : from.Items()) {
    if (!into.Exists(entry->Key)) into.Add(entry->Key, entry->Value);
  }
}

Text KeyOfMember(const ResultSet& set) { return set.Key; }
Text KeyOfMember(const DocumentedObject& object) { return object.Name; }

// Members of a name already held stay as they are.
template <class Collection>
void AddMembers(Collection& into, const Collection& from) {
  for (const auto& member : from.Members()) {
    if (!into.Find(KeyOfMember(*member))) into.AddCopy(member);
  }
}

void CopyFindings(const ParseContext& ctx, ReportQueryDetail& query) {
  const WorkingFlags& flags = ctx.Flags;
  query.ChangesData = query.ChangesData || *flags.ChangesData;
  query.Executes = query.Executes || *flags.Executes;
  query.Transactional = query.Transactional || *flags.Transactional;
  query.UsesCursors = query.UsesCursors || *flags.UsesCursors;
  query.UsesTempTables = query.UsesTempTables || *flags.UsesTempTables;
  query.DynamicContent = query.DynamicContent || *flags.DynamicContent;
  TakeOrAdd(query.Execs(), *ctx.CurrentExecs, AddExecs);
}

void ShareLists(const ParseContext& ctx, ReportQueryDetail& query) {
  const auto addLinks = [](LinkDetails& into, const LinkDetails& from) { into.AddLinkDetails(from); };
  TakeOrAdd(query.DataModifications(), *ctx.CurrentDataModifications, addLinks);
  TakeOrAdd(query.DataSources(), *ctx.CurrentDataSources, addLinks);
  TakeOrAdd(query.CalledFunctions(), *ctx.CurrentCalledFunctions, addLinks);
  TakeOrAdd(query.ResultSets(), *ctx.CurrentResultSets, AddMembers<ResultSets>);
}

// The query's temporary tables and CTEs, tied to its page in its report.
void StoreLocalObjects(const ParseContext& ctx, TextView code, TextView source, TextView comments,
                       ReportQueryDetail& query) {
  // The owner key is the suffix without its leading "_".
  const Text ownerKey = query.LocalObjectSuffix().substr(1);
  if (ctx.Setting().IncludeTemps) {
    TableDetailsPtr tables = ReadTemporaryTables(ctx, code, source, comments, ownerKey);
    TakeOrAdd(query.TableDetails(), tables, AddMembers<TableDetails>);
  }
  const int32_t dialect = EngineDialect();
  if (dialect == kDialectSqlServer2005 || (dialect == kDialectSqlAnywhere && !*ctx.CurrentOverride)) {
    ViewDetailsPtr ctes = ProcessCTE(ctx, code, source, comments, ownerKey);
    TakeOrAdd(query.CTEDetails(), ctes, AddMembers<ViewDetails>);
  }
}

}  // namespace

void ProcessRDLCommand(const ParseContext& ctx, TextView code, TextView batch, TextView comments,
                       const ReportQueryPtr& query) {
  try {
    if (!query) return;
    *ctx.CurrentExecs = NewParserList(ctx.IsCaseSensitive());
    const Text body = AnalyseCommand(ctx, code);
    CopyFindings(ctx, *query);
    if (ctx.Setting().IncludeSource) query->Source = Text(batch);
    // As written: the analysis merged the literals of the body.
    ParseRaisedErrors(ctx, *query, code);
    ShareLists(ctx, *query);
    // The help comes after the lists, so that the result-set tags of the
    // query's comments reach the analysed result set.
    query->AddHelp(comments);
    StoreLocalObjects(ctx, body, batch, comments, *query);
  } catch (...) {
    RaiseWithPrefix("HTMLGenerator", "ProcessRDLCommand");
  }
}

}  // namespace fendrake

#include "engine/analysis/statements/ResultSetAnalysis.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "engine/analysis/statements/BodyAnalysis.h"
#include "engine/analysis/statements/DynamicTerms.h"
#include "engine/analysis/statements/DataModification.h"
#include "engine/analysis/statements/FromListAnalysis.h"
#include "engine/analysis/statements/NestedQueries.h"
#include "engine/analysis/statements/OutputClause.h"
#include "engine/analysis/statements/SelectListAnalysis.h"
#include "engine/support/KeywordEnd.h"
#include "engine/analysis/text/StatementText.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/ObjectNames.h"
#include "engine/support/PatternSearch.h"
#include "engine/support/Placeholders.h"
#include "engine/support/QuoteParityIndex.h"
#include "engine/support/QuotedValues.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"

namespace fendrake {
namespace {

using platform::T;

// «SELECT(SELECT 1) AS x» and «SELECT[a] FROM t» begin a statement as
// they do with a blank after SELECT.
#define SELECT_WORD U"select" SQL_KEYWORD_END

TextView SelectPattern(bool cursors) {
  if (HasExceptAndIntersect()) {
    return cursors ? U"\\(\\s*" SELECT_WORD U"|\\s+" SELECT_WORD U"|for\\s+" SELECT_WORD
                     U"|\\s+(union\\s+|except\\s+|intersect\\s+)(all\\s+|distinct\\s+)?" SELECT_WORD
                     U"|'\\s*" SELECT_WORD U"|\\bgrant\\s+" SELECT_WORD
                   : U"\\(\\s*" SELECT_WORD U"|\\s+" SELECT_WORD
                     U"|\\s+(union\\s+|except\\s+|intersect\\s+)(all\\s+|distinct\\s+)?" SELECT_WORD
                     U"|'\\s*" SELECT_WORD U"|\\bgrant\\s+" SELECT_WORD;
  }
  return cursors ? U"\\(\\s*" SELECT_WORD U"|\\s+" SELECT_WORD U"|for\\s+" SELECT_WORD
                   U"|\\s+union\\s+(all\\s+|distinct\\s+)?" SELECT_WORD U"|'\\s*" SELECT_WORD
                   U"|\\bgrant\\s+" SELECT_WORD
                 : U"\\(\\s*" SELECT_WORD U"|\\s+" SELECT_WORD U"|\\s+union\\s+(all\\s+|distinct\\s+)?" SELECT_WORD
                   U"|'\\s*" SELECT_WORD U"|\\bgrant\\s+" SELECT_WORD;
}

#undef SELECT_WORD

// In SQL Server code the OUTPUT clauses of INSERT, UPDATE, DELETE and
// MERGE return rows as well.
Text StatementPattern(bool cursors) {
  Text pattern(SelectPattern(cursors));
  if (EngineDialect() != kDialectSqlAnywhere && EngineDialect() != kDialectFirebird) pattern += U"|\\boutput\\b";
  return pattern;
}

ResultSetPtr NewResultSet(const ParseContext& ctx, bool silent, TextView key) {
  auto set = std::make_shared<ResultSet>();
  set->SilentMode = silent;
  set->SetCaseSensitive(ctx.IsCaseSensitive());
  set->Columns()->SetCaseSensitive(ctx.IsCaseSensitive());
  set->Key = Text(key);
  return set;
}

// The stretches of a text that dynamic SQL of an INSERT ... EXEC runs
// (between kRowsIntoTableStart and kRowsIntoTableEnd): the rows of their
// statements fill the INSERT's table.
class RowsIntoTable {
 public:
  explicit RowsIntoTable(TextView sql) {
    for (size_t start = sql.find(kRowsIntoTableStart); start != TextView::npos;) {
      // To the end that closes it; one left open runs to the end of the text.
      size_t end = start + 1;
      for (size_t depth = 1; end < sql.size(); ++end) {
        if (sql[end] == kRowsIntoTableStart) ++depth;
        if (sql[end] == kRowsIntoTableEnd && --depth == 0) break;
      }
      stretches_.emplace_back(start, std::min(end, sql.size()));
      start = end < sql.size() ? sql.find(kRowsIntoTableStart, end + 1) : TextView::npos;
    }
  }

  bool Contains(size_t at) const {
    const auto after = std::upper_bound(stretches_.begin(), stretches_.end(), at,
                                        [](size_t value, const auto& stretch) { return value < stretch.first; });
    return after != stretches_.begin() && at < std::prev(after)->second;
  }

 private:
  std::vector<std::pair<size_t, size_t>> stretches_;
};

class SelectScan {
 public:
  SelectScan(const ParseContext& ctx, TextView sql, bool silent)
      : ctx_(ctx), sql_(sql), silent_(silent), quotes_(sql), rowsIntoTable_(sql), object_(*ctx.CurrentObjectName) {}

  // Where the statement handled last ends in the text.
  size_t ReadTo() const { return readTo_; }

  // The characters the statement at [start, end) read, 0 when ignored.
  size_t Handle(size_t start, size_t end) {
    readTo_ = end;
    toCaller_ = !rowsIntoTable_.Contains(start);
    size_t from = start;
    bool inString = false;
    if (StartsWith(TrimView(sql_.substr(start, end - start)), U'\'')) {
      const size_t quote = sql_.find(U'\'', start);
      const bool odd = quotes_.SingleQuotesBefore(quote + 1) % 2 == 1;
      if (!*ctx_.Flags.UsesExecuteSQL && odd) return 0;
      inString = odd;
      from = quote + 1;
    }
    const TextView text = SkipBlanks(sql_.substr(from));
    if (text.empty()) return 0;
    size_t consumed = 0;
    switch (platform::AsciiLower(text.front())) {
      case U's': consumed = Statement(text, inString); break;
      case U'f': consumed = CursorSelect(text); break;
      case U'(': consumed = SubSelect(text); break;
      case U'o':
        // OUTPUT inside a literal counts only where the literal is run.
        if (quotes_.InString(start) && !*ctx_.Flags.UsesExecuteSQL) return 0;
        consumed = Output(text);
        break;
      default: return 0;
    }
    readTo_ = OffsetIn(sql_, text) + consumed;
    return from + 1 + consumed;
  }

 private:
  size_t Statement(TextView text, bool inString) {
    ResultSets& sets = **ctx_.CurrentResultSets;
    ResultSetPtr set = NewResultSet(ctx_, silent_ || !toCaller_, platform::ToText(sets.Count() + 1));
    size_t consumed = 0;
    if (ParseResultSet(*set, text, object_, inString, consumed)) {
      const Text& inserted = set->InsertedTable();
      if (!inserted.empty() && !IsRunTimeName(inserted, object_) &&
          (IsTempObject(inserted, object_) == kLocalityPermanent || !ctx_.Setting().SuppressTempDataModifications)) {
        (*ctx_.CurrentDataModifications)->Add(inserted, {});
      }
    } else if (toCaller_) {
      sets.StoreResultSet(set);
    }
    set->AddDataSourcesTo(**ctx_.CurrentDataSources);
    return consumed;
  }

  // The rows an OUTPUT clause returns, or the table it fills.
  size_t Output(TextView text) {
    const OutputClause clause = ReadOutputClause(text, object_);
    if (clause.Length == 0) return 0;
    if (!clause.Target.empty()) {
      RecordWrittenTarget(ctx_, clause.Target);
      return clause.Length;
    }
    if (!toCaller_) return clause.Length;
    ResultSets& sets = **ctx_.CurrentResultSets;
    ResultSetPtr set = NewResultSet(ctx_, silent_, platform::ToText(sets.Count() + 1));
    for (TextView column : clause.Columns) set->AddColumn(column, {}, object_, false);
    sets.StoreResultSet(set);
    return clause.Length;
  }

  size_t CursorSelect(TextView text) {
    const Text word = GetSoloWord(text, false, object_);
    const TextView select = RestAfter(text, word.size());
    ResultSetPtr set = NewResultSet(ctx_, true, {});
    size_t consumed = 0;
    ParseResultSet(*set, select, object_, false, consumed);
    set->AddDataSourcesTo(**ctx_.CurrentDataSources);
    return OffsetIn(text, select) + consumed;
  }

  size_t SubSelect(TextView text) {
    const TextView group = HeadExpression(text, object_);
    ResultSetPtr set = NewResultSet(ctx_, true, {});
    CheckAdditionalResultSets(*set, group, object_);
    set->AddDataSourcesTo(**ctx_.CurrentDataSources);
    return group.size();
  }

  const ParseContext& ctx_;
  TextView sql_;
  bool silent_;
  QuoteParityIndex quotes_;
  RowsIntoTable rowsIntoTable_;
  Text object_;
  size_t readTo_ = 0;
  // The statement handled returns its rows to the caller.
  bool toCaller_ = true;
};

}  // namespace

size_t CheckResultSets(const ParseContext& ctx, TextView sql, bool firstOnly, bool silent) {
  try {
    size_t end = 0;
    const NestedQueryScope queries(sql, *ctx.CurrentObjectName);
    SelectScan scan(ctx, sql, silent);
    PatternCursor cursor(StatementPattern(*ctx.Flags.UsesCursors), sql);
    while (const auto found = cursor.Next()) {
      LetHostRunOrStop();
      const uint64_t cuts = DepthCuts();
      end += scan.Handle(found->first, found->second);
      if (firstOnly) break;
      // The selects inside a statement the depth bound cut short are as
      // deep: they are not read again one by one.
      if (DepthCuts() != cuts) cursor.SkipTo(StartOfSpaceBefore(sql, scan.ReadTo()));
    }
    return end;
  } catch (...) {
    RaiseWithPrefix("HTMLGenerator", "CheckResultSets", ErrorForm::Object, *ctx.CurrentObjectName);
  }
}

void CheckResultSets(const ParseContext& ctx, TextView sql) { CheckResultSets(ctx, sql, false, false); }

ResultSetPtr GetParamListAsResultSet(const ParseContext& ctx, TextView list, int32_t count) {
  try {
    const Text head = T("GetParamListAsResultSet: Attempt to process a param list as a result set in object [") +
                      *ctx.CurrentObjectName + T("] of file [") + ctx.CurrentFileName();
    if (!StartsWith(list, U'(')) {
      WriteLog(head + T("], but the input is not a param list.  No result set will be added."), 0);
      return nullptr;
    }
    TextView text = RestAfter(list, 1);
    if (!EndsWith(text, U')')) {
      WriteLog(head + T("], but the input is not a terminated param list.  Columns found will be added."), 0);
    } else {
      text = TrimView(text.substr(0, text.size() - 1));
    }
    ResultSetPtr set = NewResultSet(ctx, false, platform::ToText(count + 1));
    while (!text.empty()) {
      LetHostRunOrStop();
      TextView column = HeadExpression(text, *ctx.CurrentObjectName);
      const TextView after = RestAfter(text, column.size());
      if (EndsWith(column, U',')) column.remove_suffix(1);
      if (!TrimView(column).empty()) set->AddColumn(column, {}, *ctx.CurrentObjectName, false);
      const TextView next = StartsWith(after, U',') ? RestAfter(after, 1) : after;
      if (next.size() >= text.size()) {
        WriteLog(T("GetParamListAsResultSet: The column list of object [") + *ctx.CurrentObjectName +
                     T("] could not be read past [") + LogExcerpt(text) + T("]."),
                 0);
        break;
      }
      text = next;
    }
    return set;
  } catch (...) {
    RaiseWithPrefix("HTMLGenerator", "GetParamListAsResultSet", ErrorForm::Object, *ctx.CurrentObjectName);
  }
}

}  // namespace fendrake

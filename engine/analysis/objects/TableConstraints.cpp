// PRIMARY KEY, FOREIGN KEY (and a bare REFERENCES), UNIQUE, CHECK and
// DEFAULT clauses of a column or of a table, as constraints of the table;
// a default bound to a column is also that column's Value.
#include "engine/analysis/objects/DefinitionText.h"
#include "engine/analysis/objects/TableDefinition.h"
#include "engine/analysis/statements/DynamicTerms.h"
#include "engine/analysis/text/StatementText.h"
#include "engine/model/ConstraintCodes.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/KeywordEnd.h"
#include "engine/support/ObjectNames.h"
#include "engine/support/PositionTests.h"
#include "engine/support/RegExpObject.h"
#include "engine/support/ScanText.h"
#include "engine/support/modErrorHandler.h"

namespace fendrake {

namespace {

using platform::LowerAscii;
using platform::T;
using platform::ToText;
using platform::TrimBlanks;

// CLUSTERED directly followed by its column list («CLUSTERED(a, b)») is
// read as with a blank between: the list stays the clause's.
constexpr TextView kConstraintPattern =
    U"\\s*(\\bprimary\\s+key\\b|\\bforeign\\s+key\\b|(\\bforeign\\s+key\\s+)?references\\b|\\bunique\\b|\\bcheck\\b|"
    U"\\bdefault\\b)+(\\s+clustered(\\s+|$|(?=\\())|\\s+nonclustered(\\s+|$|(?=\\()))?(\\bas\\b)?";

Text WithoutCarriageReturns(TextView text) {
  Text out(text);
  std::erase(out, U'\r');
  return TrimBlanks(out);
}

// Reads one clause; the resume position (from 1) moves past what it read,
// so the keywords inside the clause are not taken for clauses of their own.
class ConstraintReader {
 public:
  ConstraintReader(TableDetail& table, TextView text, TextView columnName, TextView help)
      : table_(table), text_(text), column_(columnName), help_(help), dialect_(EngineDialect()) {}

  void Read(const RegExpMatches& matches) {
    for (size_t i = 0; i < matches.size(); ++i) {
      const RegExpMatch& match = matches[i];
      // A clause that directly follows the previous one (a CHECK after
      // PRIMARY KEY CLUSTERED, whose match took the blanks between) starts
      // where that match ended, and is read; only what lies inside a clause
      // already read (the REFERENCES of a FOREIGN KEY) is passed over.
      if (resume_ > 0 && match.FirstIndex + 1 < resume_) continue;
      resume_ = match.FirstIndex + match.Length + 1;
      const RegExpMatch* next = i + 1 < matches.size() ? &matches[i + 1] : nullptr;
      ReadClause(match, next);
    }
  }

 private:
  int32_t Constraints() const { return table_.Constraints()->Count(); }

  Text NameBefore(const RegExpMatch& match) const {
    const TextView before = TrimView(text_.substr(0, match.FirstIndex));
    const Text candidate = GetEndPhrase(before, table_.Name);
    const TextView preceding = TrimView(before.substr(0, before.size() - std::min(candidate.size(), before.size())));
    if (LowerAscii(GetEndPhrase(preceding, table_.Name)) != U"constraint") return {};
    size_t removed = 0;
    const Text name = StripSortOrder(candidate, removed);
    // A name that dynamic SQL builds at run time is none the page can show:
    // the constraint is documented as an unnamed one.
    if (IsRunTimeName(name, table_.Name)) return {};
    WriteLog(T("Constraint [") + name + T("] of table [") + table_.Name + T("] found."), 64);
    return name;
  }

  // The referenced table of a FOREIGN KEY; the resume position moves past
  // its REFERENCES keyword.
  Text ReferencedTable(TextView clause) {
    const RegExpMatches found = ExecutePattern(U"\\breferences" SQL_NAME_KEYWORD_END, clause, false);
    if (found.empty()) return {};
    const RegExpMatch& keyword = found.front();
    Text table = GetExpression(RestAfter(clause, keyword.FirstIndex + keyword.Length), table_.Name);
    if (EndsWith(table, U',')) table.pop_back();
    if (const size_t paren = table.find(U'('); paren != Text::npos && paren > 0) {
      table = TrimBlanks(TextView(table).substr(0, paren));
    }
    size_t removed = 0;
    GetCleanedObjectName(table, removed, false, true);
    resume_ += keyword.FirstIndex + keyword.Length + 1;
    return table;
  }

  // The expression after the default's value, and the column after FOR.
  Text DefaultTarget(TextView clause, const Text& rawValue) {
    const TextView afterValue = RestAfter(clause, rawValue.size());
    const Text word = GetExpression(afterValue, table_.Name);
    if (LowerAscii(TrimBlanks(word)) != U"for") return {};
    size_t removed = 0;
    return StripSortOrder(GetExpression(RestAfter(afterValue, word.size()), table_.Name), removed);
  }

  void ReportUnboundDefault(const Text& name) const {
    WriteLog(T("Attempt to process a default constraint with no column name fails.  Unable to locate FOR statement in "
               "table [") +
                 table_.Name + T("] for constraint [") + name + T("] in file [") + table_.SourceFilename.text() +
                 T("].  Constraint was added but not bound."),
             0);
  }

  void SetColumnValue(const Text& columnName, const Text& value) {
    if (ColumnPtr column = table_.Columns()->Find(columnName)) column->Value = value;
  }

  // Firebird and SQL Anywhere defaults are values of their columns only.
  void BindDefaultOnly(TextView clause, const Text& rawValue, const Text& name) {
    const Text value = StripOuterParens(rawValue);
    if (!column_.empty()) {
      SetColumnValue(Text(column_), value);
      return;
    }
    const Text target = DefaultTarget(clause, rawValue);
    if (target.empty()) {
      ReportUnboundDefault(name);
      return;
    }
    SetColumnValue(target, value);
  }

  // The columns a table-level key lists: the clause's first parenthesised
  // group (or the value), each item cleaned.
  static void AddListedColumns(Constraint& constraint, TextView clause, const Text& value) {
    Text list;
    if (const size_t open = clause.find(U'('); open != TextView::npos) {
      const size_t close = clause.find(U')', open + 1);
      list = Text(clause.substr(open + 1, close == TextView::npos ? TextView::npos : close - open - 1));
    } else {
      list = value;
    }
    std::erase_if(list, [](char32_t c) { return c == U'(' || c == U')' || c == U'\n'; });
    size_t from = 0;
    for (;;) {
      const size_t comma = list.find(U',', from);
      size_t removed = 0;
      const Text column = StripSortOrder(TrimView(TextView(list).substr(from, comma - from)), removed);
      if (!column.empty()) constraint.Columns()->Add(column, {});
      if (comma == Text::npos) break;
      from = comma + 1;
    }
  }

  void ReadClause(const RegExpMatch& match, const RegExpMatch* next) {
    Text name = NameBefore(match);
    const Text keyword = LowerAscii(TrimBlanks(Submatches(match)[0]));
    Text clause = WithoutCarriageReturns(text_.substr(std::min(resume_ - 1, text_.size())));
    int32_t type = kConstraintDefault;
    if (keyword.starts_with(U"primary")) {
      type = kConstraintPrimaryKey;
    } else if (keyword.starts_with(U"foreign")) {
      type = kConstraintForeignKey;
      if (dialect_ == kDialectSqlAnywhere && name.empty() && !StartsWith(clause, U'(')) {
        name = GetStartPhrase(clause, table_.Name);
      }
    } else if (keyword.starts_with(U"unique")) {
      type = kConstraintUnique;
    } else if (keyword.starts_with(U"check")) {
      type = kConstraintCheck;
    } else if (keyword.starts_with(U"references")) {
      type = kConstraintForeignKey;
      clause = WithoutCarriageReturns(text_);
      if (name.empty()) name = T("FOREIGN KEY #") + ToText(Constraints() + 1);
    } else if (dialect_ == kDialectSqlAnywhere && next && next->FirstIndex > resume_) {
      // The default runs up to the next clause.
      clause.resize(std::min(clause.size(), next->FirstIndex - resume_));
    }
    if (name.empty()) name = platform::UpperAscii(keyword) + T(" #") + ToText(Constraints() + 1);
    Store(type, name, clause, Submatches(match)[2]);
  }

  void Store(int32_t type, const Text& name, const Text& clause, const Text& clustering) {
    const bool valueClause = type == kConstraintCheck || type == kConstraintDefault;
    Text rawValue;
    if (!column_.empty()) {
      rawValue = !valueClause                      ? Text(column_)
                 : dialect_ == kDialectSqlAnywhere ? clause
                                                   : GetExpression(clause, table_.Name);
    } else {
      rawValue = TrimBlanks(GetExpression(clause, table_.Name));
      if (!valueClause) rawValue = rawValue.substr(0, rawValue.find(U')'));
    }
    const Text referenced = type == kConstraintForeignKey ? ReferencedTable(clause) : Text();
    if (type == kConstraintDefault && (dialect_ == kDialectFirebird || dialect_ == kDialectSqlAnywhere)) {
      BindDefaultOnly(clause, rawValue, name);
      return;
    }
    ConstraintPtr constraint = table_.Constraints()->Add(name, {});
    constraint->Clustering = LowerAscii(TrimBlanks(clustering)) == U"clustered" ? kClustered : kNonClustered;
    constraint->ConstraintType = type;
    constraint->AddHelp(help_, table_.Name);
    FillByType(*constraint, type, name, clause, rawValue);
    constraint->ReferencedTable = referenced;
  }

  void FillByType(Constraint& constraint, int32_t type, const Text& name, const Text& clause, const Text& rawValue) {
    switch (type) {
      case kConstraintCheck:
        constraint.Value = rawValue;
        return;
      case kConstraintDefault:
        FillDefault(constraint, name, clause, rawValue);
        return;
      default:
        // A key written with its column covers that column, whatever it
        // refers to; one that lists its own columns is a table's key that
        // only stands after the column without a comma, and covers those.
        if (!column_.empty() && !StartsWith(clause, U'(')) {
          constraint.Columns()->Add(column_, {});
        } else {
          AddListedColumns(constraint, clause, rawValue);
        }
        return;
    }
  }

  void FillDefault(Constraint& constraint, const Text& name, const Text& clause, const Text& rawValue) {
    constraint.Value = StripOuterParens(rawValue);
    if (!column_.empty()) {
      constraint.Columns()->Add(column_, {});
      SetColumnValue(Text(column_), constraint.Value);
      return;
    }
    const Text target = DefaultTarget(clause, rawValue);
    if (target.empty()) {
      ReportUnboundDefault(name);
      return;
    }
    constraint.Columns()->Add(target, {});
    SetColumnValue(target, constraint.Value);
  }

  TableDetail& table_;
  TextView text_;
  TextView column_;
  TextView help_;
  int32_t dialect_;
  size_t resume_ = 0;
};

}  // namespace

void ProcessConstraints(TableDetail& table, TextView text, TextView columnName, TextView help) {
  Guarded(
      "TableDetail", "ProcessConstraints",
      [&] {
        if (text.empty()) return;
        WriteLog(T("Constraint input [") + LogQuote(text) + T("] for table [") + table.Name + T("] being processed."),
                 64);
        // Keywords inside a literal or a parenthesised expression belong to
        // the clause around them.
        RegExpMatches matches;
        PrefixState before(text);
        for (RegExpMatch& match : ExecutePattern(kConstraintPattern, text)) {
          before.AdvanceTo(match.FirstIndex);
          if (!before.InString() && !before.InParenBlock()) matches.push_back(std::move(match));
        }
        if (matches.empty()) {
          if (columnName.empty()) {
            WriteLog(T("Process constraints called for an unnamed column indicating standalone constraint, but no "
                       "constraint found.  Associated table [") +
                         table.Name + T("] located in file [") + table.SourceFilename.text() + T("]."),
                     0);
          }
          return;
        }
        ConstraintReader reader(table, text, columnName, help);
        reader.Read(matches);
      },
      ErrorForm::Module);
}

}  // namespace fendrake

#include "engine/analysis/objects/TableDefinition.h"

#include <optional>
#include <vector>

#include "engine/analysis/objects/DefinitionText.h"
#include "engine/analysis/text/StatementText.h"
#include "engine/model/ConstraintCodes.h"
#include "engine/support/BracketLocations.h"
#include "engine/support/DefinitionTests.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/Expressions.h"
#include "engine/support/HelpComments.h"
#include "engine/support/KeywordEnd.h"
#include "engine/support/Keywords.h"
#include "engine/support/ObjectNames.h"
#include "engine/support/ParameterItems.h"
#include "engine/support/PositionTests.h"
#include "engine/support/QuotedValues.h"
#include "engine/support/RegExpObject.h"
#include "engine/support/ScanText.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"

namespace fendrake {

namespace {

using platform::LowerAscii;
using platform::T;
using platform::TrimBlanks;

// Where a column's type ends and its attributes begin.
constexpr TextView kAttributePattern =
    U"\\bconstraint\\b|\\bprimary\\s+key\\b[\\s\\($]?|\\bforeign\\s+key\\b[\\s\\(]+|(\\bforeign\\s+key\\s+)?"
    U"references" SQL_NAME_KEYWORD_END
    U"|\\bunique\\b[\\s\\($]?|\\bcheck\\b[\\s\\(]+|\\bdefault\\b|\\browguidcol\\b|\\bidentity\\b|\\bcollate\\b|"
    U"\\b(not\\s+)?null\\b|\\bgenerated\\s+always\\b|\\bindex\\b";

constexpr TextView kAlterationPattern =
    U"\\balter\\s+column" SQL_NAME_KEYWORD_END U"|\\bwith\\s+check\\s+add|\\bwith\\s+nocheck\\s+add"
    SQL_NAME_KEYWORD_END U"|\\badd" SQL_NAME_KEYWORD_END U"|\\bdrop" SQL_NAME_KEYWORD_END;

// Seeds and steps beyond this many digits are not taken.
constexpr size_t kMaxIdentityDigits = 18;

Text CleanedName(TextView raw, size_t& removed) {
  Text name(raw);
  removed = 0;
  GetCleanedObjectName(name, removed, false, true);
  return name;
}

Text CleanedName(TextView raw) {
  size_t removed = 0;
  return CleanedName(raw, removed);
}

// The leading part of a text and what follows it, trimmed.
TextView After(TextView text, size_t count) { return TrimView(text.substr(std::min(count, text.size()))); }

// --- the column list ---------------------------------------------------

// The column list of a CREATE TABLE: the first expression after the name,
// from after its opening parenthesis on.
// The expression that begins the rest of the batch after a CREATE's name,
// read with its precisions protected. It nearly always is a parenthesised
// list with no operator after it, and then only the list is protected: the
// rest of a long batch protected for each of its many tables cost its length
// once per table. A protected comma moves no parenthesis, and a precision
// that reaches the list's last ")" ends there, so the list reads as in the
// whole rest.
Text CreateExpression(TextView rest, const Text& tableName) {
  if (StartsWith(rest, U'(')) {
    const size_t close = FindMatchingClose(rest, 0, U'(', U')');
    if (close != TextView::npos && !StartsWithOperator(SkipBlanks(rest.substr(close + 1)))) {
      return ProtectPrecisions(rest.substr(0, close + 1));
    }
  }
  return GetExpression(ProtectPrecisions(rest), tableName);
}

Text CreateListText(TextView rest, const Text& tableName) {
  Text list = CreateExpression(rest, tableName);
  if (const size_t open = list.find(U'('); open != Text::npos) {
    list = TrimBlanks(SpreadListText(TextView(list).substr(open + 1)));
  }
  return list;
}

Text PreparedList(TextView text, const Text& tableName, bool create) {
  Text list =
      create ? CreateListText(text, tableName) : TrimBlanks(SpreadListText(ProtectPrecisions(text)));
  if (StartsWith(list, U'(')) list = TrimBlanks(TextView(list).substr(1));
  if (StartsWith(list, U'\r')) list = TrimBlanks(TextView(list).substr(1));
  if (list.size() >= 3 && platform::EqualsNoCase(TextView(list).substr(list.size() - 3), U" as")) {
    list = TrimBlanks(TextView(list).substr(0, list.size() - 3));
  }
  return list;
}

// A definition whose last "(" is never closed ends where its type part
// ends; each such definition is searched from its own start.
Text CutUnclosedDefinition(Text definition) {
  const size_t lastOpen = definition.rfind(U'(');
  const size_t lastClose = definition.rfind(U')');
  if (lastOpen == Text::npos || (lastClose != Text::npos && lastClose > lastOpen)) return definition;
  size_t asPos = 0;
  const size_t end = GetEndLocation(definition, asPos, 1);
  if (end >= 1 && end <= definition.size()) definition.resize(end);
  if (EndsWith(definition, U',')) definition.pop_back();
  return TrimBlanks(definition);
}

// One column item: its name, then its definition.
void AddColumnItem(TableDetail& table, const Text& item, TextView help, Text& lastColumn, bool& stop,
                   InlineIndices* indices) {
  const Text phrase = GetStartPhrase(item, table.Name);
  if (phrase == U")") {
    stop = true;
    return;
  }
  size_t removed = 0;
  const Text name = CleanedName(phrase, removed);
  Text definition(After(item, name.size() + removed));
  if (BeginsWithNoCase(definition, U"as ")) definition = TrimBlanks(TextView(definition).substr(3));
  definition = CutUnclosedDefinition(std::move(definition));
  ColumnPtr column = table.Columns()->Add(name, {});
  lastColumn = name;
  WriteLog(T("Column [") + name + T("] of table [") + table.Name + T("] added."), 128);
  AddColumnDetails(*column, RestorePrecisions(definition), table.DefaultNull, table, help, indices);
}

void ReportListEnd(const TableDetail& table, TextView text, const Text& lastColumn, bool create) {
  const Text expression = RestorePrecisions(GetExpression(text, table.Name));
  if (IsCommand(expression) || LowerAscii(TrimBlanks(expression)) == U"on") return;
  const Text where = create ? T("potential end of column list in table [")
                            : T("potential end of column list for alteration in table [");
  WriteLog(T("AddTableDetails ... ") + where + table.Name + T("] with last known good column as [") + lastColumn +
               T("].  Test expression was [") + LogQuote(expression) + T("].  Processing will abort on this table.") +
               (create ? T("  ") : Text()),
           0);
}

// The item at the head of the list. A row period column's GENERATED ALWAYS
// AS ROW END goes on past END, the statement keyword at which GetParameter
// stops.
Text ListItem(TextView text, const Text& tableName) {
  Text item = GetParameter(text, tableName);
  if (!TestPattern(U"\\bgenerated\\s+always\\s+as\\s+\\w+\\s*$", item)) return item;
  const TextView after = text.substr(item.size());
  const size_t gap = CountBlanks(after);
  if (!BeginsWithWord(after.substr(gap), U"end")) return item;
  const size_t end = item.size() + gap + 3;
  const size_t next = end + CountBlanks(text.substr(end));
  return Text(text.substr(0, next)) + GetParameter(text.substr(next), tableName);
}

// INDEX name [UNIQUE] [CLUSTERED | NONCLUSTERED] [COLUMNSTORE] [(columns)]
// ...: the index the item declares.
InlineIndex ReadInlineIndex(TextView item, const Text& tableName) {
  const TextView afterWord = After(item, 5);
  Text span;
  InlineIndex index;
  index.Name = CleanedName(GetIdentifer(afterWord, span, tableName));
  const TextView rest = After(afterWord, span.size());
  const size_t open = rest.find(U'(');
  index.Kind = Text(rest.substr(0, open));
  if (open != TextView::npos) {
    size_t end = 0;
    index.Columns = GetParenValue(rest.substr(open), end, false, index.Name);
  }
  return index;
}

// A column's own INDEX name [CLUSTERED | NONCLUSTERED] among its attributes.
void ReadColumnIndex(const Column& column, TextView attributes, TextView outside, InlineIndices* indices) {
  if (!indices) return;
  const RegExpMatches found = ExecutePattern(U"\\bindex" SQL_NAME_KEYWORD_END, outside, false);
  if (found.empty()) return;
  Text span;
  const TextView after = attributes.substr(found.front().FirstIndex + found.front().Length);
  InlineIndex index;
  index.Name = CleanedName(GetIdentifer(after, span, column.ColumnName));
  index.Kind = GetSoloWord(After(after, span.size()), false, column.ColumnName);
  index.ColumnName = column.ColumnName;
  if (!index.Name.empty()) indices->push_back(std::move(index));
}

// The walk moves a view over the list: the rest is not copied per item,
// which would cost a list of n columns n times its length.
void ReadList(TableDetail& table, const Text& list, TextView help, bool create, InlineIndices* indices) {
  TextView text = list;
  Text lastColumn;
  while (!BeginsWithNoCase(text, U"as ")) {
    LetHostRunOrStop();
    const Text item = ListItem(text, table.Name);
    if (item.empty()) return;
    text = After(text, item.size());
    bool another = false;
    if (StartsWith(text, U',')) {
      text = After(text, 1);
      another = true;
    } else if (LowerAscii(GetEndPhrase(TrimView(item), table.Name)) == U"on") {
      // A referential action (ON DELETE ...) ended the item early.
      const size_t comma = text.find(U',');
      text = comma == Text::npos ? TextView() : After(text, comma + 1);
      another = comma != Text::npos;
    }
    // A table's own items: a constraint, an inline index, the system-time
    // period (which is no column); anything else is a column.
    const bool index = BeginsWithWord(item, U"index");
    const bool constraint = index || IsConstraint(item) || TestPattern(U"^period\\s+for\\b", item);
    if (index) {
      InlineIndex found = ReadInlineIndex(RestorePrecisions(item), table.Name);
      if (indices && !found.Name.empty()) indices->push_back(std::move(found));
    } else if (constraint) {
      if (IsConstraint(item)) ProcessConstraints(table, RestorePrecisions(item), {}, help);
    } else {
      bool stop = false;
      AddColumnItem(table, item, help, lastColumn, stop, indices);
      if (stop) return;
    }
    if (text.empty() || StartsWith(text, U')') || StartsWith(text, U';')) return;
    if (another) continue;
    if (!constraint) ReportListEnd(table, text, lastColumn, create);
    return;
  }
}

// --- one column --------------------------------------------------------

// A whole number of at most kMaxIdentityDigits digits with an optional sign.
std::optional<int64_t> IdentityNumber(TextView text) {
  text = TrimView(text);
  bool negative = false;
  if (!text.empty() && (text.front() == U'-' || text.front() == U'+')) {
    negative = text.front() == U'-';
    text = TrimView(text.substr(1));
  }
  if (text.empty() || text.size() > kMaxIdentityDigits) return std::nullopt;
  int64_t value = 0;
  for (const char32_t c : text) {
    if (c < U'0' || c > U'9') return std::nullopt;
    value = value * 10 + static_cast<int64_t>(c - U'0');
  }
  return negative ? -value : value;
}

// IDENTITY with or without (seed, step); without them, or with values that
// cannot be read, the server's default of 1 and 1.
void ReadIdentity(Column& column, TextView attributes, TextView outside) {
  column.Identity = false;
  column.IdentitySeed = 0;
  column.IdentityStep = 0;
  if (EngineDialect() == kDialectSqlAnywhere) {
    if (TestPattern(U"\\bautoincrement\\b", outside)) column.Identity = true;
  } else {
    const RegExpMatches found = ExecutePattern(U"\\bidentity\\b", outside, false);
    if (found.empty()) return;
    column.Identity = true;
    const TextView after = SkipBlanks(attributes.substr(found.front().FirstIndex + found.front().Length));
    if (StartsWith(after, U'(')) {
      size_t end = 0;
      const Text arguments = GetParenValue(after, end, false);
      const size_t comma = arguments.find(U',');
      if (comma != Text::npos) {
        const auto seed = IdentityNumber(TextView(arguments).substr(0, comma));
        const auto step = IdentityNumber(TextView(arguments).substr(comma + 1));
        if (seed && step) {
          column.IdentitySeed = *seed;
          column.IdentityStep = *step;
          return;
        }
      }
    }
  }
  if (column.Identity) {
    column.IdentitySeed = 1;
    column.IdentityStep = 1;
  }
}

// NOT NULL wins; an explicit NULL (not the value of a DEFAULT) makes the
// column nullable; an identity or primary-key column is never nullable (a
// PRIMARY KEY that lists columns is the table's, written after the column
// without a comma); only a definition that says none of these takes the
// setting.
void ReadNullability(Column& column, TextView outside, bool defaultNull) {
  bool notNull = false;
  bool explicitNull = false;
  for (const RegExpMatch& match : ExecutePattern(U"(\\bdefault\\s+|\\bnot\\s+)?\\bnull\\b", outside)) {
    const Text word = LowerAscii(TrimBlanks(Submatches(match)[0]));
    if (word == U"not") notNull = true;
    if (word.empty()) explicitNull = true;
  }
  column.DefaultNull = false;
  if (notNull) {
    column.Nullable = false;
  } else if (explicitNull) {
    column.Nullable = true;
  } else if (column.Identity || TestPattern(U"\\bprimary\\s+key\\b(?!\\s*((non)?clustered\\b\\s*)?\\()", outside)) {
    column.Nullable = false;
  } else {
    column.Nullable = defaultNull;
    column.DefaultNull = defaultNull;
  }
}

// A column that the table's primary key lists is not nullable, as one
// whose own definition holds the key, unless its definition says NULL: the
// key may be read before or after the column, or come with ALTER TABLE.
void KeyColumnsNotNullable(TableDetail& table) {
  for (const ConstraintPtr& constraint : *table.Constraints()) {
    if (constraint->ConstraintType != kConstraintPrimaryKey) continue;
    for (const AttributeItemPtr& item : constraint->Columns()->Items()) {
      const ColumnPtr column = table.Columns()->Find(item->Key);
      if (!column || !column->DefaultNull) continue;
      column->Nullable = false;
      column->DefaultNull = false;
    }
  }
}

// --- ALTER TABLE ---------------------------------------------------------

void DropClause(TableDetail& table, TextView clause) {
  const Text first = GetExpression(clause, table.Name);
  const Text word = LowerAscii(TrimBlanks(first));
  if (word == U"constraint" || word == U"column") {
    const Text name = CleanedName(GetExpression(After(clause, first.size()), table.Name));
    if (word == U"constraint") {
      if (table.Constraints()->Exists(name)) {
        table.Constraints()->Remove(name);
      } else {
        WriteLog(T("AlterTableDefintion found a constraint drop for named constraint [") + name + T("] in table [") +
                     table.Name + T("], but the constraint has not yet been processed."),
                 0);
      }
    } else if (table.Columns()->Exists(name)) {
      table.Columns()->Remove(name);
    } else {
      WriteLog(T("AlterTableDefintion found a column drop for column [") + name + T("] in table [") + table.Name +
                   T("], but the column is not in the table."),
               0);
    }
    return;
  }
  const Text name = CleanedName(first);
  if (table.Constraints()->Exists(name)) {
    table.Constraints()->Remove(name);
    return;
  }
  WriteLog(T("AlterTableDefintion found a default drop assumed to be a constraint for named object [") + name +
               T("] in table [") + table.Name + T("], but the constraint has not yet been processed."),
           0);
}

// ALTER COLUMN re-reads a known column where it stands, so it keeps its
// place, its description and its default.
void AlterColumnClause(TableDetail& table, TextView clause, TextView help) {
  size_t removed = 0;
  const Text name = CleanedName(GetStartPhrase(clause, table.Name), removed);
  const Text definition(After(clause, name.size() + removed));
  ColumnPtr column = table.Columns()->Find(name);
  if (!column) {
    WriteLog(T("AlterTableDefintion found a column alteration for column [") + name + T("] in table [") + table.Name +
                 T("], but the column is not in the table, a new column will be added."),
             0);
    column = table.Columns()->Add(name, {});
  }
  AddColumnDetails(*column, SpreadListText(definition), table.DefaultNull, table, help);
}

}  // namespace

void AddTableDetails(TableDetail& table, TextView text, TextView help, bool create, InlineIndices* indices) {
  try {
    // Columns and constraints read "##" tags only.
    ReadList(table, PreparedList(text, table.Name, create), HelpWithTags(help), create, indices);
    KeyColumnsNotNullable(table);
  } catch (...) {
    RaiseWithPrefix("TableDetail", "AddTableDetails", ErrorForm::Table, table.Name);
  }
}

void AddColumnDetails(Column& column, TextView definition, bool defaultNull, TableDetail& table, TextView help,
                      InlineIndices* indices) {
  try {
    const Text outside = OutsideParensAndLiterals(definition);
    const RegExpMatches found = ExecutePattern(kAttributePattern, outside, false);
    Text type;
    TextView attributes;
    TextView outsideAttributes;
    if (!found.empty()) {
      const size_t at = found.front().FirstIndex;
      type = TrimBlanks(definition.substr(0, at));
      attributes = definition.substr(at);
      outsideAttributes = TextView(outside).substr(at);
    } else {
      type = GetParameter(definition, table.Name);
      GetCleanedTypeName(type);
    }
    type = CleanedName(type);
    ReadIdentity(column, attributes, outsideAttributes);
    ReadNullability(column, outsideAttributes, defaultNull);
    ProcessConstraints(table, TrimView(attributes), column.ColumnName, help);
    ReadColumnIndex(column, attributes, outsideAttributes, indices);
    column.AddHelp(help, table.Name);
    column.DataType = type;
  } catch (...) {
    RaiseWithPrefix("ColumnDetail", "AddColumnDetails", ErrorForm::Column, column.ColumnName);
  }
}

void AlterTableDefintion(TableDetail& table, TextView text, TextView allHelp, InlineIndices* indices) {
  Guarded(
      "TableDetail", "AlterTableDefintion",
      [&] {
        const TextView help = HelpWithTags(allHelp);  // columns and constraints read "##" tags only
        // Keywords inside a literal or a parenthesised default are not clauses.
        std::vector<RegExpMatch> clauses;
        PrefixState before(text);
        for (RegExpMatch& match : ExecutePattern(kAlterationPattern, text)) {
          before.AdvanceTo(match.FirstIndex);
          if (!before.InString() && !before.InParenBlock()) clauses.push_back(std::move(match));
        }
        for (size_t i = 0; i < clauses.size(); ++i) {
          LetHostRunOrStop();
          const size_t start = clauses[i].FirstIndex + clauses[i].Length;
          const size_t end = i + 1 < clauses.size() ? clauses[i + 1].FirstIndex : text.size();
          const TextView clause = SkipBlanks(text.substr(start, end - start));
          const Text keyword = LowerAscii(TextView(clauses[i].Value).substr(0, 4));
          if (keyword == U"with" || keyword.starts_with(U"add")) {
            AddTableDetails(table, clause, help, false, indices);
          } else if (keyword == U"drop") {
            DropClause(table, clause);
          } else {
            AlterColumnClause(table, clause, help);
          }
        }
        KeyColumnsNotNullable(table);
      },
      ErrorForm::Module);
}

Text StripSortOrder(TextView name, size_t& removed) {
  Text cleaned = CleanedName(name, removed);
  const size_t blank = cleaned.rfind(kBlank);
  if (blank == Text::npos) return cleaned;
  const Text last = LowerAscii(TrimBlanks(TextView(cleaned).substr(blank + 1)));
  if (last == U"asc" || last == U"desc") cleaned = TrimBlanks(TextView(cleaned).substr(0, blank));
  return cleaned;
}

}  // namespace fendrake

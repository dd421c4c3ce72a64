// ProcessSQLxComment: Firebird and SQL Anywhere keep descriptions with
// COMMENT ON kind name IS text; each statement describes an object that an
// earlier batch defined.
#include "engine/analysis/descriptions/DescriptionReaders.h"
#include "engine/analysis/descriptions/DescriptionSource.h"
#include "engine/analysis/text/CallArguments.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/Expressions.h"
#include "engine/support/ObjectNames.h"
#include "engine/support/RegExpObject.h"
#include "engine/support/ScanText.h"
#include "engine/support/Words.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"

namespace fendrake {

namespace {

using platform::LowerAscii;
using platform::T;
using platform::TrimBlanks;

// Each kind takes the blanks after it into the match, so the text after a match starts at the
// object's name. Functions have no kind of their own here; DescribeProcedure finds them.
constexpr TextView kAnywherePattern =
    U"\\bcomment\\s+on\\s+(column\\s+|foreign\\s+key\\s+|index\\s+|procedure\\s+|table\\s+|trigger\\s+|view\\s+|"
    U"materialized\\s+view\\s+)";
constexpr TextView kFirebirdPattern =
    U"\\bcomment\\s+on\\s+(column\\s+|parameter\\s+|domain\\s+|table\\s+|view\\s+|procedure\\s+|trigger\\s+|"
    U"external\\s+function\\s+|function\\s+|exception\\s+|index\\s+|role\\s+)";
constexpr TextView kLabel = U"Comment";
constexpr char32_t kNotProcessed[] = U"] has not been processed.  COMMENT documentation will not be added for it.";

// The kind words as one kind: a materialized view is a view, an external
// function a function.
Text KindOf(TextView words) {
  // The first word decides, because any run of blanks or line breaks may stand between two kind
  // words. With no blank at all, find_first_of gives npos and the min keeps the whole word.
  const Text lower = LowerAscii(TrimBlanks(words));
  const Text first = lower.substr(0, std::min(lower.size(), lower.find_first_of(U" \t\r\n")));
  if (first == U"materialized") return T("view");
  if (first == U"external") return T("function");
  if (first == U"foreign") return T("foreign key");
  return first;
}

// An unquoted NULL (in any case) is no comment; a literal loses its quotes
// and its doubled quotes.
Text CommentText(TextView expression) {
  TextView text = TrimView(expression);
  // The statement's semicolon goes first, or "NULL;" would not compare equal to null. One
  // semicolon is removed, and one inside the quotes is untouched.
  if (EndsWith(text, U';')) text = TrimView(text.substr(0, text.size() - 1));
  if (!IsSingleLiteral(text) && LowerAscii(text) == U"null") return {};
  return LiteralValue(text);
}

// GetCleanedObjectName edits its argument, so it gets a copy; the removed count is not needed
// here.
Text CleanedPart(const Text& part) {
  Text name = part;
  size_t removed = 0;
  GetCleanedObjectName(name, removed, false, true);
  return name;
}

// "a.b", or b alone when a is empty.
Text Joined(const Text& first, const Text& second) { return first.empty() ? second : first + U"." + second; }

// A null slot and a slot whose collection was never created both count as "not found", so callers
// test one result. retry is handed on to the collection's Find.
template <class Collection>
auto FindIn(const std::shared_ptr<Collection>* slot, TextView name, bool retry = true) {
  return slot && *slot ? (*slot)->Find(name, retry) : nullptr;
}

// Reads one COMMENT statement at a time: Read fills the parsed fields, then Describe picks the
// handler for the kind, which looks the object up and adds the source and the comment. One reader
// serves a whole batch, so seen_ is shared by its statements.
class CommentReader {
 public:
  CommentReader(const ParseContext& ctx, TextView batch, Attributes& seen, bool include)
      : ctx_(ctx), batch_(batch), seen_(seen), include_(include), anywhere_(EngineDialect() == kDialectSqlAnywhere) {}

  // rest may run far past the statement, to the end of the code, so each piece is measured from
  // the front and cut off: the name, the word IS, then one expression.
  void Read(TextView kindWords, TextView rest) {
    kind_ = KindOf(kindWords);
    rest = TrimView(rest);
    const size_t nameLength = std::min(GetExpressionLength(rest, kLabel), rest.size());
    const Text name(TrimView(rest.substr(0, nameLength)));
    rest = TrimView(rest.substr(nameLength));
    // A match without a name or without IS is dropped here, before any object or log is touched.
    if (name.empty() || GetSoloWord(rest, true, kLabel) != U"is") return;
    // 2 is the length of "is".
    rest = TrimView(rest.substr(2));
    comment_ = CommentText(GetExpression(rest, kLabel));
    Text first;
    Text owner;
    Text object;
    // The name is split before its parts are cleaned, each on its own. How the parts are joined
    // again depends on the kind: for a column split into dbo, orders and id, the table is
    // dbo.orders and the column id.
    GetTriplet(name, first, owner, object, kLabel);
    first_ = CleanedPart(first);
    owner_ = CleanedPart(owner);
    object_ = CleanedPart(object);
    Describe();
  }

 private:
  void Describe() {
    const Text ownedName = Joined(owner_, object_);
    if (kind_ == U"table") {
      DescribeFound(FindIn(ctx_.DocumentedTables, ownedName), T("The table [") + ownedName);
    } else if (kind_ == U"view") {
      DescribeFound(FindIn(ctx_.DocumentedViews, ownedName), T("The view [") + ownedName);
    } else if (kind_ == U"procedure") {
      DescribeProcedure(ownedName);
    } else if (kind_ == U"function") {
      DescribeFound(FindIn(ctx_.DocumentedFunctions, ownedName), T("The function [") + ownedName);
    } else if (kind_ == U"domain") {
      DescribeFound(FindIn(ctx_.SharedUDTs, object_), T("The domain [") + object_);
    } else if (kind_ == U"role") {
      DescribeFound(FindIn(ctx_.Roles, object_), T("The role [") + object_);
    } else if (kind_ == U"trigger") {
      // The middle part is left out: parts a, b and c are looked up as a.c, and with retry off.
      const Text name = Joined(first_, object_);
      DescribeFound(FindIn(ctx_.DocumentedTriggers, name, false), T("The trigger [") + name);
    } else if (kind_ == U"exception") {
      // A message the catalogue does not hold is passed over.
      if (const ErrorDetailPtr message = FindIn(ctx_.SystemMessages, ownedName, false)) Describe(*message);
    } else if (kind_ == U"index") {
      DescribeIndex();
    } else if (kind_ == U"column") {
      DescribeColumn();
    } else if (kind_ == U"parameter") {
      DescribeParameter();
    } else if (kind_ == U"foreign key") {
      DescribeForeignKey();
    }
  }

  // A template because the lookups return pointers to different object types. The head is the log
  // text up to the name, without its closing bracket.
  template <class Found>
  void DescribeFound(const Found& object, const Text& missingHead) {
    if (!object) {
      Missing(missingHead);
      return;
    }
    Describe(*object);
  }

  void Describe(DocumentedObject& object) {
    // The batch is offered as a source whatever comment_ holds, so a statement ending in IS NULL
    // still gets this far.
    AddSource(object);
    DescribeIfEmpty(object.Description, comment_);
  }

  // SQL Anywhere documents functions as procedures.
  void DescribeProcedure(const Text& name) {
    // A procedure is tried first, so it wins over a function of the same name.
    if (const ProcDetailPtr procedure = FindIn(ctx_.DocumentedProcedures, name)) {
      Describe(*procedure);
      return;
    }
    if (anywhere_) {
      if (const FunctionDetailPtr function = FindIn(ctx_.DocumentedFunctions, name)) {
        Describe(*function);
        return;
      }
    }
    Missing(T("The procedure [") + name);
  }

  // The index under the whole name given (with or without its table); a
  // name alone, as Firebird writes it, finds the index of that name
  // whatever its table.
  void DescribeIndex() {
    const Text table = Joined(first_, owner_);
    IndexDetailPtr index = FindIn(ctx_.DocumentedIndices, Joined(table, object_));
    // The search by bare name runs only when the statement gave no table; otherwise it could
    // describe an index of the same name on another table.
    if (!index && table.empty()) index = IndexNamed(object_);
    if (index) {
      Describe(*index);
    } else if (table.empty()) {
      Missing(T("The index [") + object_);
    } else {
      Missing(T("The index [") + object_ + T("] on table [") + table);
    }
  }

  IndexDetailPtr IndexNamed(const Text& name) const {
    if (!ctx_.DocumentedIndices || !*ctx_.DocumentedIndices) return nullptr;
    const IndexDetails& indices = **ctx_.DocumentedIndices;
    // Both names go through KeyOf, so they are compared in the collection's own key form. The
    // first index that matches is taken, even if several tables have one of that name.
    const Text wanted = indices.KeyOf(name);
    for (const IndexDetailPtr& index : indices) {
      if (indices.KeyOf(index->Name) == wanted) return index;
    }
    return nullptr;
  }

  void DescribeColumn() {
    const Text tableName = Joined(first_, owner_);
    if (const TableDetailPtr table = FindIn(ctx_.DocumentedTables, tableName)) {
      // The table gets the source before the column is looked up, so it keeps it even when the
      // column turns out to be missing.
      AddSource(*table);
      if (const ColumnPtr column = table->Columns()->Find(object_)) {
        DescribeIfEmpty(column->Description, comment_);
      } else {
        Missing(T("The column [") + object_ + T("] on table [") + tableName);
      }
      return;
    }
    // Views are tried only when no table has the name, and not for SQL Anywhere. A failed lookup
    // is logged as a missing table in either case.
    const ViewDetailPtr view = anywhere_ ? nullptr : FindIn(ctx_.DocumentedViews, tableName);
    if (!view) {
      Missing(T("The table [") + tableName);
      return;
    }
    AddSource(*view);
    // Result sets are keyed by their number as text; "1" is the first.
    const ResultSetPtr columns = view->ResultSets()->Find(U"1");
    if (!columns) {
      Missing(T("The column [") + object_ + T("] on view [") + tableName);
      return;
    }
    // A column the view's select list does not name is passed over.
    if (columns->Columns()->Exists(object_)) DescribeIfEmpty(columns->Columns()->Item(object_)->Value, comment_);
  }

  // A procedure's output columns (Firebird's RETURNS) are the declared
  // columns of its first result set.
  void DescribeParameter() {
    const Text procedureName = Joined(first_, owner_);
    const ProcDetailPtr procedure = FindIn(ctx_.DocumentedProcedures, procedureName);
    if (!procedure) {
      Missing(T("The procedure [") + procedureName);
      return;
    }
    AddSource(*procedure);
    TextView name = object_;
    // Only the view is shortened, object_ keeps its text: "@id" is looked up, and logged, as "id".
    if (StartsWith(name, U'@')) name.remove_prefix(1);
    if (const ParameterDetailPtr parameter = procedure->ParameterDetails()->Find(name)) {
      DescribeIfEmpty(parameter->Description, comment_);
      return;
    }
    // Reached only when no declared parameter has the name, so a parameter wins over an output
    // column. A missing result set is logged, but a name absent from an existing one is passed
    // over.
    const ResultSetPtr first = procedure->ResultSets()->Find(U"1");
    if (!first) {
      Missing(T("The parameter [") + Text(name) + T("] on procedure [") + procedureName);
      return;
    }
    if (const ParameterDetailPtr column = first->ParameterizedColumns()->Find(name)) {
      DescribeIfEmpty(column->Description, comment_);
    }
  }

  void DescribeForeignKey() {
    const Text tableName = Joined(first_, owner_);
    const TableDetailPtr table = FindIn(ctx_.DocumentedTables, tableName);
    if (!table) {
      Missing(T("The table [") + tableName);
      return;
    }
    AddSource(*table);
    // The search covers the table's constraints by name alone; the kind of constraint found is not
    // checked.
    if (const ConstraintPtr constraint = table->Constraints()->Find(object_)) {
      DescribeIfEmpty(constraint->Description, comment_);
    } else {
      Missing(T("The foreign key [") + object_ + T("] on table [") + tableName);
    }
  }

  // The handlers add the source through here, so they all pass the same batch, seen_ and include_.
  void AddSource(DocumentedObject& object) { AddBatchSourceOnce(object.Source, object, batch_, seen_, include_); }

  // Head and tail share one pair of brackets: "The table [dbo.orders" is completed to "The table
  // [dbo.orders] has not been processed." and the rest.
  static void Missing(const Text& head) { WriteLog(head + kNotProcessed, 0); }

  // ctx_, batch_ and seen_ belong to the caller and must outlive the reader.
  const ParseContext& ctx_;
  TextView batch_;
  Attributes& seen_;
  bool include_;
  bool anywhere_;
  // From here on the fields hold the current statement only; Read sets all of them before it calls
  // Describe.
  Text kind_;
  Text comment_;
  Text first_;
  Text owner_;
  Text object_;
};

}  // namespace

void ProcessSQLxComment(const ParseContext& ctx, TextView code, TextView batch, TextView /*comments*/,
                        Attributes& seen, bool includeEMSource) {
  try {
    // Any dialect other than Firebird gets the SQL Anywhere kinds.
    const TextView pattern = EngineDialect() == kDialectFirebird ? kFirebirdPattern : kAnywherePattern;
    CommentReader reader(ctx, batch, seen, includeEMSource);
    for (const RegExpMatch& match : ExecutePattern(pattern, code)) {
      LetHostRunOrStop();
      reader.Read(match.SubMatches.empty() ? TextView() : TextView(match.SubMatches[0]),
                  code.substr(std::min(code.size(), match.FirstIndex + match.Length)));
    }
  } catch (...) {
    // The try encloses the whole loop, so an error in one statement also ends the reading of those
    // after it. Descriptions added before it stay.
    RaiseWithPrefix("HTMLGenerator", "ProcessSQLxComment", ErrorForm::Comment,
                    ctx.CurrentObjectName ? *ctx.CurrentObjectName : Text());
  }
}

}  // namespace fendrake

// WITH name (columns) AS (query): each common table expression of a body
// becomes a documented object of its own (type 12), tied to the page of
// the object whose code holds it.
#include <optional>

#include "engine/analysis/descriptions/HeaderAnnotations.h"
#include "engine/analysis/statements/BodyAnalysis.h"
#include "engine/analysis/statements/FromListAnalysis.h"
#include "engine/analysis/statements/ResultSetAnalysis.h"
#include "engine/analysis/statements/SelectListAnalysis.h"
#include "engine/analysis/text/OwnerSourceShare.h"
#include "engine/analysis/text/StatementText.h"
#include "engine/model/ViewDetails.h"
#include "engine/support/HelpComments.h"
#include "engine/support/ObjectNames.h"
#include "engine/support/ParenthesisIndex.h"
#include "engine/support/RegExpObject.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"

namespace fendrake {

namespace {

using platform::T;

constexpr int32_t kCTEType = 12;

// One definition: its name, column list and query, as written.
struct Definition {
  Text Name;
  Text Columns;
  TextView Query;
};

Text CTEName(const Text& identifier) {
  Text name = DefinedObjectName(identifier, false);
  std::erase_if(name, [](char32_t c) { return c == U'\r' || c == U'\n'; });
  return platform::TrimBlanks(name);
}

// The query of a definition without its outer parentheses.
TextView InnerQuery(TextView query) {
  TextView inner = TrimView(query);
  if (StartsWith(inner, U'(')) inner.remove_prefix(1);
  if (EndsWith(inner, U')')) inner.remove_suffix(1);
  return TrimView(inner);
}

// "(SELECT ..." or "( (SELECT ...": what follows AS in a common table
// expression. A SELECT without a parenthesis follows the AS of an option
// list (WITH SCHEMABINDING AS SELECT, WITH RECOMPILE AS SELECT).
bool IsParenthesisedQuery(TextView text) {
  if (!StartsWith(text, U'(')) return false;
  while (StartsWith(text, U'(')) text = SkipBlanks(text.substr(1));
  return BeginsWithWord(text, U"select");
}

// A definition at the head of a text and the text after it.
struct DefinitionAt {
  Definition Def;
  TextView After;
};

// name [(columns)] AS (query) at the head of head; nothing when none is.
std::optional<DefinitionAt> DefinitionAtHead(TextView head, TextView owner) {
  const TextView expression = HeadExpression(head, owner);
  if (expression.empty()) return std::nullopt;
  const bool columnList = expression.size() >= 2 && expression.find(U'(', 1) != TextView::npos;
  Text span;
  const Text identifier = GetIdentifer(expression, span, U"View");
  const TextView afterExpression = RestAfter(head, expression.size());
  if (!BeginsWithWord(afterExpression, U"as")) return std::nullopt;
  const TextView queryText = RestAfter(afterExpression, 2);
  // Without a column list only a parenthesised query makes the name a
  // common table expression (WITH EXECUTE AS OWNER is an option).
  if (!columnList && !IsParenthesisedQuery(queryText)) return std::nullopt;
  const TextView query = HeadExpression(queryText, owner);
  if (query.empty()) return std::nullopt;
  return DefinitionAt{
      {CTEName(identifier), platform::TrimBlanks(expression.substr(std::min(span.size(), expression.size()))), query},
      RestAfter(queryText, query.size())};
}

// WITH XMLNAMESPACES (...) declares namespaces for the query; the common
// table expressions follow it after a comma. The text after the
// declaration and its comma, or the text itself when it begins with none.
TextView AfterXmlNamespaces(TextView text, TextView owner) {
  if (!BeginsWithWord(text, U"xmlnamespaces")) return text;
  const TextView declaration = HeadExpression(text, owner);
  TextView after = RestAfter(text, declaration.size());
  if (EndsWith(TrimView(declaration), U',')) return after;
  return StartsWith(after, U',') ? RestAfter(after, 1) : after;
}

class CTEReader {
 public:
  CTEReader(const ParseContext& ctx, TextView source, TextView comments, TextView ownerPageKey)
      : ctx_(ctx), source_(source), comments_(HelpWithTags(comments)), ownerPageKey_(ownerPageKey) {
    found_ = std::make_shared<ViewDetails>();
    found_->SetCaseSensitive(ctx.IsCaseSensitive());
  }

  // The definitions that follow one WITH, until one cannot be read.
  void ReadAfter(TextView body, size_t pos) {
    pos = OffsetIn(body, AfterXmlNamespaces(RestAfter(body, pos), owner()));
    for (;;) {
      LetHostRunOrStop();
      const std::optional<DefinitionAt> at = DefinitionAtHead(RestAfter(body, pos), owner());
      if (!at) return;
      if (!at->Def.Name.empty()) Store(at->Def);
      if (!StartsWith(at->After, U',')) return;
      pos = OffsetIn(body, at->After) + 1;
    }
  }

  ViewDetailsPtr Found() const { return found_; }

 private:
  const Text& owner() const { return *ctx_.CurrentObjectName; }

  // The CTE is analysed on lists and flags of its own; the owner's state
  // comes back afterwards, so neither records into the other's lists.
  void Store(const Definition& def) {
    const WorkingStateGuard keep(ctx_);
    const Text ownerName = owner();
    const bool override = *ctx_.CurrentOverride;
    ctx_.StartObject();
    *ctx_.CurrentObjectName = ownerName;
    *ctx_.CurrentOverride = override;
    ResultSetsPtr sets = std::make_shared<ResultSets>();
    sets->SetCaseSensitive(ctx_.IsCaseSensitive());
    if (ResultSetPtr set = ColumnsOf(def)) {
      set->AddDataSourcesTo(**ctx_.CurrentDataSources);
      sets->StoreResultSet(set);
    }
    CheckFunctions(ctx_, def.Query);
    CheckNature(ctx_, def.Query);
    Build(def, sets);
  }

  // The columns of the expression: its column list when it has one, the
  // select list of its query otherwise; the set also holds the tables the
  // query reads.
  ResultSetPtr ColumnsOf(const Definition& def) {
    const Text& ownerName = owner();
    if (def.Columns.empty()) {
      ResultSetPtr set = NewCTEResultSet();
      size_t consumed = 0;
      ParseResultSet(*set, InnerQuery(def.Query), ownerName, false, consumed);
      return set;
    }
    ResultSetPtr set = GetParamListAsResultSet(ctx_, def.Columns, 0);
    if (!set) return nullptr;
    set->SilentMode = true;
    set->SetCaseSensitive(ctx_.IsCaseSensitive());
    CheckAdditionalResultSets(*set, def.Query, ownerName);
    return set;
  }

  ResultSetPtr NewCTEResultSet() const {
    auto set = std::make_shared<ResultSet>();
    set->SilentMode = true;
    set->SetCaseSensitive(ctx_.IsCaseSensitive());
    set->Columns()->SetCaseSensitive(ctx_.IsCaseSensitive());
    set->Key = T("1");
    return set;
  }

  void Build(const Definition& def, const ResultSetsPtr& sets) {
    const GeneratorSettings& settings = ctx_.Setting();
    ViewDetailPtr cte = found_->Add(def.Name);
    cte->ObjectType = kCTEType;
    cte->SetIndexKeySuffix(T("_") + Text(ownerPageKey_));
    StoreWorkingState(ctx_, cte);
    if (settings.IncludeSource && !source_.empty()) {
      if (!sharedSource_) sharedSource_ = SharedOwnerText(source_);
      cte->OwnerSource = sharedSource_;
    }
    cte->SourceFilename = ctx_.CurrentFile();
    cte->ResultSets() = sets;
    cte->Encrypted = false;
    ParseRaisedErrors(ctx_, *cte, def.Query);
    cte->AddHelp(comments_);
    cte->PageHeader = GetPageHeaderHelp(ctx_, comments_, cte->PageHeader);
    AddAppliesToHelp(ctx_, comments_, def.Name, kCTEType, cte->IconIndex, cte->IndexKeyString());
  }

  const ParseContext& ctx_;
  TextView source_;
  // Read for "##" tags only: empty when the owner's comments hold none, so
  // that each CTE does not search them again.
  TextView comments_;
  TextView ownerPageKey_;
  ViewDetailsPtr found_;
  std::shared_ptr<const Text> sharedSource_;
};

}  // namespace

ViewDetailsPtr ProcessCTE(const ParseContext& ctx, TextView body, TextView source, TextView comments,
                          TextView ownerPageKey) {
  return Guarded(
      "HTMLGenerator", "ProcessCTE",
      [&] {
        CTEReader reader(ctx, source, comments, ownerPageKey);
        if (!ctx.Setting().ParseViews || !ctx.Setting().IncludeTemps) return reader.Found();
        const IndexedTextScope indexed(body);
        for (const RegExpMatch& match : ExecutePattern(U"\\bwith\\b", body)) {
          reader.ReadAfter(body, match.FirstIndex + match.Value.size());
        }
        return reader.Found();
      },
      ErrorForm::Caller, *ctx.CurrentObjectName);
}

TextView SkipCommonTableExpressions(TextView query, TextView owner) {
  if (!BeginsWithWord(query, U"with")) return query;
  const TextView afterWith = RestAfter(query, 4);
  TextView rest = AfterXmlNamespaces(afterWith, owner);
  // WITH XMLNAMESPACES (...) SELECT: a query need define no table.
  const bool namespaces = rest.data() != afterWith.data();
  while (const std::optional<DefinitionAt> at = DefinitionAtHead(rest, owner)) {
    if (!StartsWith(at->After, U',')) return at->After;
    rest = RestAfter(at->After, 1);
  }
  return namespaces ? rest : query;
}

}  // namespace fendrake

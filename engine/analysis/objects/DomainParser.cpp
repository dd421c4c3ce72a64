// The domain readers of Firebird (CREATE DOMAIN) and SQL Anywhere (CREATE
// DOMAIN, CREATE DATATYPE): one reader, which differs by its pattern.
//
// A definition is read clause by clause: the base type is everything
// before the first DEFAULT, CHECK, NULL or NOT NULL; the default and the
// constraint are the expressions after their keywords. Nullability is
// decided on what remains: NOT NULL makes the type not nullable; NULL,
// DEFAULT NULL or nothing at all nullable; anything else takes the run's
// default. So a NOT NULL written after the CHECK, or straight after the
// type, is neither lost nor left in the base type.
#include "engine/analysis/objects/KindStatements.h"
#include "engine/analysis/objects/ObjectParsers.h"
#include "engine/analysis/objects/TypeParser.h"
#include "engine/analysis/text/StatementText.h"
#include "engine/analysis/text/TextRoutines.h"
#include "engine/support/modErrorHandler.h"

namespace fendrake {

namespace {

using platform::T;

constexpr TextView kFirebirdPattern = U"\\bcreate\\s+domain\\b";
constexpr TextView kAnywherePattern = U"\\bcreate\\s+(domain|datatype)\\b";
constexpr TextView kLocateLabel = U"Locate Domain";

// What one definition says besides its base type.
struct DomainClauses {
  Text Default;
  Text Constraint;
  bool NotNull = false;
  bool Null = false;
  // Words that are none of the above (COLLATE ...).
  bool Other = false;
};

// Walks a definition from its head; every step takes at least one
// character, and the walk ends at the ";" or the CREATE of the next
// statement.
class DefinitionWalk {
 public:
  DefinitionWalk(TextView definition, TextView name) : rest_(SkipBlanks(definition)), whole_(rest_), name_(name) {}

  void Read(TypeDefinition& type) {
    size_t baseEnd = TextView::npos;
    while (!rest_.empty() && !ended_) {
      const size_t at = OffsetIn(whole_, rest_);
      if (Clause()) {
        if (baseEnd == TextView::npos) baseEnd = at;
        continue;
      }
      if (BeginsWithWord(rest_, U"create")) break;
      const TextView token = Token();
      if (baseEnd != TextView::npos && !token.empty()) clauses_.Other = true;
    }
    if (baseEnd == TextView::npos) baseEnd = OffsetIn(whole_, rest_);
    type.BaseTypeName = Text(WithoutTerminator(whole_.substr(0, baseEnd)));
    type.Default = clauses_.Default;
    type.Constraint = clauses_.Constraint;
  }

  const DomainClauses& Clauses() const { return clauses_; }
  // What the walk did not read.
  TextView Remaining() const { return rest_; }

 private:
  // One clause at the head, taken whole; false when none begins here.
  bool Clause() {
    if (BeginsWithWord(rest_, U"default")) {
      rest_ = RestAfter(rest_, 7);
      clauses_.Default = Text(Token());
      return true;
    }
    if (BeginsWithWord(rest_, U"check")) {
      rest_ = RestAfter(rest_, 5);
      clauses_.Constraint = Text(Token());
      return true;
    }
    if (BeginsWithWord(rest_, U"not") && BeginsWithWord(RestAfter(rest_, 3), U"null")) {
      rest_ = RestAfter(RestAfter(rest_, 3), 4);
      clauses_.NotNull = true;
      return true;
    }
    if (BeginsWithWord(rest_, U"null")) {
      rest_ = RestAfter(rest_, 4);
      clauses_.Null = true;
      return true;
    }
    return false;
  }

  // The expression at the head without the statement's ";", which ends
  // the walk.
  TextView Token() {
    if (StartsWith(rest_, U';')) {
      ended_ = true;
      return {};
    }
    const size_t length = std::max<size_t>(1, GetExpressionLength(rest_, name_));
    const TextView token = TrimView(rest_.substr(0, std::min(length, rest_.size())));
    rest_ = RestAfter(rest_, length);
    if (EndsWith(token, U';')) ended_ = true;
    return WithoutTerminator(token);
  }

  TextView rest_;
  TextView whole_;
  TextView name_;
  DomainClauses clauses_;
  bool ended_ = false;
};

bool DomainNullability(const ParseContext& ctx, const DomainClauses& clauses) {
  if (clauses.NotNull) return false;
  if (clauses.Null || platform::EqualsNoCase(clauses.Default, U"null") || !clauses.Other) return true;
  return ctx.Setting().DefaultNull;
}

bool ReadDomain(const ParseContext& ctx, TextView statement, TypeDefinition& type, size_t& consumed) {
  TextView rest = SkipBlanks(statement);
  const TextView written = HeadExpression(rest, kLocateLabel);
  rest = RestAfter(rest, written.size());
  // AS is optional; without it the definition follows the name.
  if (const TextView as = HeadExpression(rest, written); platform::EqualsNoCase(as, U"as")) {
    rest = RestAfter(rest, as.size());
  }
  type.Name = CleanedName(written);
  WriteLog(T("Processing create for Domain [") + type.Name + T("] located in file [") + ctx.CurrentFileName() +
               T("]."),
           4);
  if (NormaliseObjectName(type.Name, ctx.IsCaseSensitive()).empty()) return false;
  *ctx.CurrentObjectName = type.Name;
  DefinitionWalk walk(rest, type.Name);
  walk.Read(type);
  type.Nullable = DomainNullability(ctx, walk.Clauses());
  consumed = OffsetIn(statement, walk.Remaining());
  return true;
}

}  // namespace

void ProcessFirebirdDomains(const ParseContext& ctx, TextView code, TextView source, TextView comments) {
  try {
    ReadTypeStatements(ctx, kFirebirdPattern, ReadDomain, code, source, comments);
  } catch (...) {
    RaiseWithPrefix("HTMLGenerator", "ProcessFirebirdDomains", ErrorForm::Module);
  }
}

void ProcessSybaseASADomains(const ParseContext& ctx, TextView code, TextView source, TextView comments) {
  try {
    ReadTypeStatements(ctx, kAnywherePattern, ReadDomain, code, source, comments);
  } catch (...) {
    RaiseWithPrefix("HTMLGenerator", "ProcessSybaseASADomains", ErrorForm::Module);
  }
}

}  // namespace fendrake

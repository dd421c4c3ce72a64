// ProcessSynonyms: CREATE SYNONYM name FOR object, in any batch.
#include "engine/analysis/descriptions/HeaderAnnotations.h"
#include "engine/analysis/objects/KindStatements.h"
#include "engine/analysis/objects/ObjectParsers.h"
#include "engine/analysis/text/StatementText.h"
#include "engine/analysis/text/TextRoutines.h"
#include "engine/model/ObjectTypes.h"
#include "engine/support/KeywordEnd.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"

namespace fendrake {

namespace {

using platform::T;

constexpr TextView kLocateLabel = U"Locate Synonym";

// Runs after ReadSynonym has accepted the statement: that call set CurrentObjectName, which the
// applies-to help at the end of this method reads. The synonym is added first because its key
// string is needed for the index entry and for that help.
void StoreSynonym(const ParseContext& ctx, const Text& name, const Text& baseObject, TextView source,
                  TextView comments) {
  const SynonymDetailPtr synonym = (*ctx.DocumentedSynonyms)->Add(name, {});
  const Text pageKey = synonym->IndexKeyString();
  EnsureCreated(*ctx.ObjectIndex)->Add(name, {}, pageKey)->ObjectType = kTypeSynonym;
  synonym->Name = name;
  synonym->BaseObject = baseObject;
  // A synonym's page shows the statement that made it whatever
  // IncludeSource says.
  synonym->Source = Text(source);
  synonym->AddHelp(comments);
  synonym->SourceFilename = ctx.CurrentFile();
  AddAppliesToHelp(ctx, comments, *ctx.CurrentObjectName, kTypeSynonym, synonym->IconIndex, pageKey);
}

// The synonym of one statement; false when none is to be stored.
// consumed receives how much of the statement it took.
bool ReadSynonym(const ParseContext& ctx, TextView statement, Text& name, Text& baseObject, size_t& consumed) {
  TextView rest = SkipBlanks(statement);
  // The written form and the cleaned name are kept apart because cleaning can change the length,
  // and the step past the name must count the characters that stand in the statement.
  const TextView written = HeadExpression(rest, kLocateLabel);
  rest = RestAfter(rest, written.size());
  name = CleanedName(written);
  WriteLog(T("Processing create for Synonym [") + name + T("] located in file [") + ctx.CurrentFileName() + T("]."),
           4);
  // A name that normalises to nothing is refused before CurrentObjectName is touched, so the
  // object that was current stays current.
  if (NormaliseObjectName(name, ctx.IsCaseSensitive()).empty()) return false;
  *ctx.CurrentObjectName = name;
  const Text forWord = FirstWord(rest, name);
  if (forWord != U"for") return false;
  rest = RestAfter(rest, forWord.size());
  const TextView base = HeadExpression(rest, name);
  baseObject = CleanedName(base);
  // The rest is still a view into the statement, so its offset plus the base object's length gives
  // the end of what was read: a base of 5 characters starting at offset 10 gives 15.
  consumed = OffsetIn(statement, rest) + base.size();
  return true;
}

}  // namespace

void ProcessSynonyms(const ParseContext& ctx, Text& code, TextView batch, TextView comments) {
  try {
    const std::vector<KindStatement> statements = StatementsOfKind(kSynonymPattern, code);
    for (const KindStatement& statement : statements) {
      LetHostRunOrStop();
      Text name;
      Text baseObject;
      size_t consumed = 0;
      // A statement that yields no synonym is passed over alone, and the ones after it are still
      // read.
      if (!ReadSynonym(ctx, statement.Rest, name, baseObject, consumed)) continue;
      StoreSynonym(ctx, name, baseObject, StatementSource(batch, code, statements, statement, consumed), comments);
    }
  } catch (...) {
    RaiseWithPrefix("HTMLGenerator", "ProcessSynonyms", ErrorForm::Plain);
  }
}

}  // namespace fendrake

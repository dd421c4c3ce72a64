// ProcessSynonyms: CREATE SYNONYM name FOR object, in any batch.
#include "engine/analysis/HeaderAnnotations.h"
#include "engine/analysis/ObjectParsers.h"
#include "engine/analysis/StatementText.h"
#include "engine/analysis/TextRoutines.h"
#include "engine/model/ObjectTypes.h"
#include "engine/support/ObjectNames.h"
#include "engine/support/RegExpObject.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"

namespace fendrake {

namespace {

using platform::T;

constexpr TextView kSynonymPattern = U"\\bcreate\\s+synonym\\s+";
constexpr TextView kLocateLabel = U"Locate Synonym";

Text Cleaned(TextView text) {
  Text name(TrimView(text));
  size_t removed = 0;
  GetCleanedObjectName(name, removed, false, true);
  return name;
}

void StoreSynonym(const ParseContext& ctx, const Text& name, const Text& baseObject, TextView source,
                  TextView comments) {
  const SynonymDetailPtr synonym = (*ctx.DocumentedSynonyms)->Add(name, {});
  // The index entry and the applies-to help both take this key, so that they lead to the same
  // page.
  const Text pageKey = synonym->IndexKeyString();
  EnsureCreated(*ctx.ObjectIndex)->Add(name, {}, pageKey)->ObjectType = kTypeSynonym;
  synonym->Name = name;
  synonym->BaseObject = baseObject;
  // A synonym's page always shows the statement that made it.
  synonym->Source = Text(source);
  synonym->AddHelp(comments);
  synonym->SourceFilename = ctx.CurrentFileName();
  AddAppliesToHelp(ctx, comments, *ctx.CurrentObjectName, kTypeSynonym, synonym->IconIndex, pageKey);
}

// Takes one statement from the text behind its CREATE SYNONYM. In "s1 for t1", s1 is the name, the
// word for is stepped over and t1 becomes the base object.
void ReadSynonym(const ParseContext& ctx, TextView rest, TextView source, TextView comments) {
  rest = SkipBlanks(rest);
  const TextView written = HeadExpression(rest, kLocateLabel);
  rest = RestAfter(rest, written.size());
  const Text name = Cleaned(written);
  WriteLog(T("Processing create for Synonym [") + name + T("] located in file [") + ctx.CurrentFileName() + T("]."),
           4);
  // A name that normalises to nothing has no key to be filed under, so the statement is dropped
  // before it can change the current object name.
  if (NormaliseObjectName(name, ctx.IsCaseSensitive()).empty()) return;
  *ctx.CurrentObjectName = name;
  const Text forWord = FirstWord(rest, name);
  // The current object name is already set here and stays set, even though a statement without FOR
  // stores no synonym.
  if (forWord != U"for") return;
  rest = RestAfter(rest, forWord.size());
  StoreSynonym(ctx, name, Cleaned(HeadExpression(rest, name)), source, comments);
}

}  // namespace

void ProcessSynonyms(const ParseContext& ctx, Text& code, TextView batch, TextView comments) {
  try {
    // The catch stands outside the loop, so a failure in one statement also ends the reading of
    // those after it.
    for (const RegExpMatch& match : ExecutePattern(kSynonymPattern, code)) {
      LetHostRun();
      // The text handed on runs to the end of the code, not to the next match, so ReadSynonym must
      // take no more than the expressions at its head. The batch, not the code searched, is kept
      // as the source.
      ReadSynonym(ctx, TextView(code).substr(std::min(code.size(), match.FirstIndex + match.Length)), batch, comments);
    }
  } catch (...) {
    RaiseWithPrefix("HTMLGenerator", "ProcessSynonyms", ErrorForm::Plain);
  }
}

}  // namespace fendrake

#include "engine/analysis/batch/BatchTests.h"

#include <string_view>

#include "engine/analysis/objects/IndexParser.h"
#include "engine/analysis/text/StatementText.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/KeywordEnd.h"
#include "engine/support/RegExpObject.h"
#include "engine/support/modErrorHandler.h"

namespace fendrake {

namespace {

using platform::Text;

constexpr std::u32string_view kExtendedProperty = U"\\bsp_addextendedproperty\\b";
constexpr std::u32string_view kCommentOn = U"\\bcomment\\s+on\\s+";
constexpr std::u32string_view kDrop =
    U"\\bdrop\\s+(proc\\b|procedure\\b|view\\b|table\\b|index\\b|function\\b|trigger\\b|type\\b|domain\\b|"
    U"datatype\\b|synonym\\b)" SQL_NAME_KEYWORD_END;

// One test under the failure convention: "HTMLGenerator::<test>::$...".
// Every pattern here starts each alternative with a word boundary and a
// letter, so a blank put in front of the code would change no answer: the
// batch is tested as it is, not copied with one. Each match holds one of
// the words (lower case): most batches hold none and are not searched.
bool Matches(std::string_view test, TextView pattern, TextView code, std::initializer_list<TextView> words) {
  if (!MayHoldAnyWord(code, words)) return false;
  return Guarded("HTMLGenerator", test, [&] { return TestPattern(pattern, code); }, ErrorForm::Module);
}

}  // namespace

bool IsProcedureBatch(TextView code) { return Matches("IsProcedureBatch", kProcedureHead, code, {U"proc"}); }
bool IsViewBatch(TextView code) { return Matches("IsViewBatch", kViewHead, code, {U"view"}); }
bool IsTriggerBatch(TextView code) { return Matches("IsTriggerBatch", kTriggerHead, code, {U"trigger"}); }
bool IsIndexBatch(TextView code) { return Matches("IsIndexBatch", kCreateIndexPattern, code, {U"index"}); }
bool IsTableBatch(TextView code) { return Matches("IsTableBatch", kTableHead, code, {U"table"}); }

bool IsFunctionBatch(TextView code) {
  return Matches("IsFunctionBatch", EngineDialect() == kDialectFirebird ? kFirebirdFunctionHead : kFunctionHead, code,
                 {U"function"});
}

bool IsUDTBatch(TextView code) {
  switch (EngineDialect()) {
    case kDialectFirebird:
      return Matches("IsUDTBatch", kFirebirdDomainHead, code, {U"domain"});
    case kDialectSqlAnywhere:
      return Matches("IsUDTBatch", kAnywhereTypeHead, code, {U"type", U"domain"});
    case kDialectSqlServer2005:
      return Matches("IsUDTBatch", kSql2005TypeHead, code, {U"type"});
    default:
      return Matches("IsUDTBatch", kAddTypeHead, code, {U"sp_addtype"});
  }
}

bool IsEMDescriptionBatch(TextView code) {
  switch (EngineDialect()) {
    case kDialectSqlServer2000:
    case kDialectSqlServer2005:
      return Matches("IsEMDescriptionBatch", kExtendedProperty, code, {U"sp_addextendedproperty"});
    case kDialectFirebird:
    case kDialectSqlAnywhere:
      return Matches("IsEMDescriptionBatch", kCommentOn, code, {U"comment"});
    default:
      return false;
  }
}

bool IsDropBatch(TextView code) { return Matches("IsDropBatch", kDrop, code, {U"drop"}); }

}  // namespace fendrake

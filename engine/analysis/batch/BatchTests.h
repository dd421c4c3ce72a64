#pragma once
// The pattern tests by which the batch classifier decides what a batch's
// code defines. Each is one case-insensitive search of the code with a blank
// put in front of it (the index test searches the code itself); the
// patterns of the function, type and description tests follow the engine
// dialect.
#include "engine/support/KeywordEnd.h"
#include "platform/Text.h"

namespace fendrake {

using platform::TextView;

// The heads of the statements that define an object, as the tests look for
// them; each ends where the defined name begins (after blanks).
inline constexpr TextView kProcedureHead =
    U"(\\bcreate|\\balter|\\brecreate|\\bcreate\\s+or\\s+alter)\\s+proc(edure)*\\b\\s*";
inline constexpr TextView kViewHead = U"(\\bcreate|\\balter)\\s+(materialized\\s+)?view\\b\\s*";
inline constexpr TextView kTriggerHead =
    U"(\\bcreate|\\balter|\\brecreate|\\bcreate\\s+or\\s+alter)\\s+trigger" SQL_NAME_KEYWORD_END;
inline constexpr TextView kTableHead = U"(\\bcreate|\\balter|\\brecreate)\\s+table\\b\\s*(as\\s+)*";
inline constexpr TextView kFirebirdFunctionHead = U"(\\bdeclare|\\balter)\\s+external\\s+function\\b";
inline constexpr TextView kFunctionHead = U"(\\bcreate|\\balter)\\s+function" SQL_NAME_KEYWORD_END;
inline constexpr TextView kAddTypeHead = U"\\bexec(ute)?\\s+sp_addtype" SQL_KEYWORD_END;
inline constexpr TextView kFirebirdDomainHead = U"\\bcreate\\s+domain\\b";
// SQL Anywhere calls sp_addtype with its arguments maybe in parentheses.
inline constexpr TextView kAnywhereTypeHead =
    U"\\b(exec(ute)?|call)\\s+sp_addtype\\b|\\bcreate\\s+(domain|datatype)\\s+";
inline constexpr TextView kSql2005TypeHead =
    U"\\bexec(ute)?\\s+sp_addtype" SQL_KEYWORD_END U"|\\bcreate\\s+type" SQL_NAME_KEYWORD_END;

bool IsProcedureBatch(TextView code);
bool IsViewBatch(TextView code);
bool IsTriggerBatch(TextView code);
bool IsIndexBatch(TextView code);
bool IsTableBatch(TextView code);
bool IsFunctionBatch(TextView code);
bool IsUDTBatch(TextView code);
bool IsEMDescriptionBatch(TextView code);
bool IsDropBatch(TextView code);

}  // namespace fendrake

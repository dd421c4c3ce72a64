#pragma once
// The analysis of a procedural body that the object parsers run: calls,
// transactions, cursors, return values, result sets, data modification,
// dynamic SQL, common table expressions and raised errors (the temporary
// tables of a body are read by the table parser, TableParser.h). Each fills the working state of the ParseContext or the object.
#include <span>

#include "engine/analysis/ParseContext.h"
#include "engine/model/CodeObject.h"
#include "engine/model/ProcDetail.h"

namespace fendrake {

bool IsDynamicExec(TextView sql);
void CheckNature(const ParseContext& ctx, TextView analysisText);
void CheckOverrideNature(const ParseContext& ctx, TextView comments);
void CheckReturnValues(const ParseContext& ctx, TextView analysisText);
Text ConcatenateStrings(const ParseContext& ctx, TextView sql);
Text AdjustInsertSelect(const ParseContext& ctx, Text sql);
// The same two steps on a stretch of a text that its owner may change
// (the code being read, whose reader blanks the body afterwards): done in
// place, so a body of megabytes is not copied. AdjustInsertSelectIn turns
// each CR LF into one blank and returns the stretch's new length; what lies
// after it is left as it was.
void ConcatenateStringsIn(const ParseContext& ctx, std::span<char32_t> sql);
size_t AdjustInsertSelectIn(const ParseContext& ctx, std::span<char32_t> sql);
void CheckModifiesData(const ParseContext& ctx, TextView sql);
void CheckResultSets(const ParseContext& ctx, TextView sql);
void CheckDeletes(const ParseContext& ctx, TextView sql);
void CheckInserts(const ParseContext& ctx, TextView sql);
void CheckUpdates(const ParseContext& ctx, TextView sql);
void CheckFunctions(const ParseContext& ctx, TextView sql);
// The statement analysis of code that is run as it stands (a generic batch,
// a report query): nature, data changes, result sets (only the first with
// firstResultSetOnly) and called functions. Returns the code as analysed
// (strings concatenated, INSERT ... SELECT adjusted).
Text AnalyseStatements(const ParseContext& ctx, TextView code, bool firstResultSetOnly);

// What the analysis of the body left in the working state, into the object
// being stored: the override marker, the nature flags, the executed names,
// the data read and changed and the called functions (the lists
// themselves, shared with the working state). The object is remembered
// for ReleaseStoredEmptyLists.
void StoreWorkingState(const ParseContext& ctx, const std::shared_ptr<CodeObject>& object);
// Remembers an object that holds lists of the working state for
// ReleaseStoredEmptyLists, for a kind that takes them over on its own.
void RememberStoredObject(const ParseContext& ctx, const std::shared_ptr<CodeObject>& object);
// The object's tables read hold the entries of its result sets' tables
// rather than copies of them (a large project held each table read twice).
// For the kinds whose result sets the run links with their tables read.
void ShareResultSetSources(CodeObject& object);
// The objects stored from the working state keep every list of it, empty
// or not; a large project holds tens of thousands. Once a batch is read,
// the lists its objects and those of the batch before hold alone and left
// empty go (a later read makes an equal one): the objects of a batch may
// share lists with the working state until the next batch replaces it, so
// each is looked at after its own batch and after the next. earlier is the
// count of remembered objects when the batch began; all are forgotten when
// it is their count.
void ReleaseStoredEmptyLists(std::vector<std::weak_ptr<CodeObject>>& stored, size_t earlier);
// The errors the body raises, into the object's RaiseErrors, when the run
// reads raised errors; any kind of code object. The kinds whose code raises
// hand it the body as written, before ConcatenateStrings: a message
// 'x' || 'y' merged into one literal would show blanks where the operator
// stood.
void ParseRaisedErrors(const ParseContext& ctx, CodeObject& object, TextView body);
// The same, for an object stored after its body is analysed: read before,
// kept until the object takes them. Null when the run reads no raised
// errors.
ErrorDetailsPtr ReadRaisedErrors(const ParseContext& ctx, TextView objectName, TextView body);
// The common table expressions of a body, each tied to the page of its owner.
ViewDetailsPtr ProcessCTE(const ParseContext& ctx, TextView body, TextView source, TextView comments,
                          TextView ownerPageKey);
// A query that begins WITH [XMLNAMESPACES (...),] name [(columns)] AS
// (query), ...: the text after those definitions (its SELECT); any other
// query as it is.
TextView SkipCommonTableExpressions(TextView query, TextView owner);

}  // namespace fendrake

/*
 * Builds the one-row HTML table of an object's properties, with one public method per kind of
 * object. A method fills a Sheet, two parallel strings of header cells and body cells, and Finish
 * wraps both with a column layout and the Properties caption. This works as long as a column is
 * added to both strings at the same position and the chosen layout has as many col elements as the
 * sheet has columns. Wording comes from captions_, while the shared set supplies the yes and no
 * words.
 */
#include "formatter/Properties.h"

namespace vossary {
namespace {

// The layouts below are matched to sheets by column count, so adding a column to a method means
// picking or adding another layout.
constexpr TextView kThirds =
    U"<colgroup> <col width='33%'>  <col width='33%'> <col width='33%'> </colgroup>";
constexpr TextView kFifths =
    U"<colgroup> <col width='20%'>  <col width='20%'> <col width='20%'>  <col width='20%'> "
    U"<col width='20%'>  </colgroup>";
constexpr TextView kSixths =
    U"<colgroup> <col width='15%'> <col width='15%'>  <col width='15%'> <col width='15%'>  "
    U"<col width='15%'> <col width='15%'>  </colgroup>";
constexpr TextView kQuarters =
    U"<colgroup> <col width='25%'>  <col width='25%'> <col width='25%'>  <col width='25%'> "
    U"</colgroup>";
// Four columns for TSQLUDT: the three of TypeSheet plus the user, 30 + 30 + 20 + 20 = 100%.
constexpr TextView kServerType =
    U"<colgroup> <col width='30%'>  <col width='30%'> <col width='20%'>  <col width='20%'> "
    U"</colgroup>";
// Five columns for FBUDT. The first four take 20 + 30 + 10 + 20 = 80%, and the last col has no
// width, so the constraint column gets what remains.
constexpr TextView kDomain =
    U"<colgroup> <col width='20%'>  <col width='30%'> <col width='10%'>  <col width='20%'> <col> "
    U"</colgroup>";

}  // namespace

std::span<const CaptionEntry<Properties::Captions>> Properties::Table() {
  // An entry joins the key used in a caption section, the built-in text and the field to fill. The
  // array is static because the returned span points into it and outlives the call.
  static constexpr CaptionEntry<Captions> kTable[] = {
      {U"properties", U"Properties", &Captions::Properties},
      {U"datatype", U"Output data type", &Captions::DataType},
      {U"transactional", U"Transactional", &Captions::Transactional},
      {U"cursors", U"Uses Cursors", &Captions::Cursors},
      {U"executes", U"Executes procedures", &Captions::Executes},
      {U"dynamic", U"Dynamic content", &Captions::Dynamic},
      {U"encrypted", U"Encrypted", &Captions::Encrypted},
      {U"modifies data", U"Modifies data", &Captions::ModifiesData},
      {U"new data type", U"New data type", &Captions::NewDataType},
      {U"derived from", U"Derived from", &Captions::DerivedFrom},
      {U"nullable", U"Nullable", &Captions::Nullable},
      {U"user", U"User", &Captions::User},
      {U"method", U"Entry point", &Captions::Method},
      {U"module", U"Module", &Captions::Module},
      {U"default", U"Default", &Captions::Default},
      {U"constraint", U"Check constraint", &Captions::Constraint},
      {U"aliasedobject", U"Aliased object", &Captions::AliasedObject},
      {U"aliasedtype", U"Object type", &Captions::AliasedType},
  };
  return kTable;
}

// A null pointer is replaced by the process-wide set, so the methods can dereference shared_
// without a check. The built-in texts go in before LoadCaptions can overlay them.
Properties::Properties(SharedCaptionsPtr shared) : shared_(OrProcessDefault(std::move(shared))) {
  ResetCaptions(captions_, Table());
}

void Properties::LoadCaptions(const CaptionList& section) {
  LoadCaptionTable(captions_, section, Table());
}

// Appends to both strings in one step, which keeps the flag's cell under its own header.
void Properties::AddFlag(Sheet& sheet, const Text& caption, bool flag) const {
  AppendCenteredHeaderCell(sheet.Headers, caption);
  AppendYesNoCell(sheet.Body, *shared_, flag);
}

// Adds four columns, or five when supportsEncryption is true; the callers use the same flag to
// choose their layout. When it is false, the value of encrypted is ignored and leaves no trace in
// the table.
void Properties::AddCommonFlags(Sheet& sheet, bool transactional, bool usesCursors,
                                bool executesProcedures, bool dynamicContent, bool encrypted,
                                bool supportsEncryption) const {
  AddFlag(sheet, captions_.Transactional, transactional);
  AddFlag(sheet, captions_.Cursors, usesCursors);
  AddFlag(sheet, captions_.Executes, executesProcedures);
  AddFlag(sheet, captions_.Dynamic, dynamicContent);
  if (supportsEncryption) AddFlag(sheet, captions_.Encrypted, encrypted);
}

// Starts the sheet for the two user-defined type tables with three columns: new type, original
// type, nullable. The caller appends its own columns after them, and the widths in kServerType and
// kDomain count on this order.
Properties::Sheet Properties::TypeSheet(TextView newDataType, TextView orgDataType,
                                        bool nullable) const {
  Sheet sheet;
  AppendHeaderCell(sheet.Headers, captions_.NewDataType);
  AppendHeaderCell(sheet.Headers, captions_.DerivedFrom);
  AppendDataTypeCell(sheet.Body, newDataType);
  AppendDataTypeCell(sheet.Body, orgDataType);
  AddFlag(sheet, captions_.Nullable, nullable);
  return sheet;
}

Text Properties::Finish(TextView colgroup, const Sheet& sheet) const {
  return PropertyTable(captions_.Properties, colgroup, sheet.Headers, sheet.Body);
}

Text Properties::IBFunction(TextView dataType, TextView method, TextView module) const {
  Sheet sheet;
  AppendHeaderCell(sheet.Headers, captions_.DataType);
  AppendHeaderCell(sheet.Headers, captions_.Method);
  AppendHeaderCell(sheet.Headers, captions_.Module);
  AppendDataTypeCell(sheet.Body, dataType);
  AppendCell(sheet.Body, method);
  AppendCell(sheet.Body, module);
  return Finish(kThirds, sheet);
}

Text Properties::TSQLFunction(TextView dataType, bool transactional, bool usesCursors,
                              bool executesProcedures, bool dynamicContent, bool encrypted,
                              bool supportsEncryption) const {
  Sheet sheet;
  AppendHeaderCell(sheet.Headers, captions_.DataType);
  AppendDataTypeCell(sheet.Body, dataType);
  AddCommonFlags(sheet, transactional, usesCursors, executesProcedures, dynamicContent, encrypted,
                 supportsEncryption);
  // One data type column plus four flags makes 5; the encrypted flag makes it 6.
  return Finish(supportsEncryption ? kSixths : kFifths, sheet);
}

Text Properties::TSQLProcedure(bool modifiesData, bool transactional, bool usesCursors,
                               bool executesProcedures, bool dynamicContent, bool encrypted,
                               bool supportsEncryption) const {
  Sheet sheet;
  AddFlag(sheet, captions_.ModifiesData, modifiesData);
  AddCommonFlags(sheet, transactional, usesCursors, executesProcedures, dynamicContent, encrypted,
                 supportsEncryption);
  return Finish(supportsEncryption ? kSixths : kFifths, sheet);
}

Text Properties::TSQLView(bool transactional, bool usesCursors, bool executesProcedures,
                          bool dynamicContent, bool encrypted, bool supportsEncryption) const {
  Sheet sheet;
  AddCommonFlags(sheet, transactional, usesCursors, executesProcedures, dynamicContent, encrypted,
                 supportsEncryption);
  // There is no leading column here, so the count is one lower than for functions and procedures:
  // 4 without the encrypted flag, 5 with it.
  return Finish(supportsEncryption ? kFifths : kQuarters, sheet);
}

Text Properties::TSQLUDT(TextView newDataType, TextView orgDataType, bool nullable,
                         TextView user) const {
  Sheet sheet = TypeSheet(newDataType, orgDataType, nullable);
  AppendHeaderCell(sheet.Headers, captions_.User);
  AppendCell(sheet.Body, TextOrDash(user));
  return Finish(kServerType, sheet);
}

Text Properties::FBUDT(TextView newDataType, TextView orgDataType, bool nullable,
                       TextView defaultValue, TextView constraint) const {
  Sheet sheet = TypeSheet(newDataType, orgDataType, nullable);
  AppendHeaderCell(sheet.Headers, captions_.Default);
  AppendHeaderCell(sheet.Headers, captions_.Constraint);
  AppendCell(sheet.Body, TextOrDash(defaultValue));
  AppendCell(sheet.Body, TextOrDash(constraint));
  return Finish(kDomain, sheet);
}

Text Properties::TSQLSynonym(TextView baseObject, TextView baseObjectType,
                             TextView description) const {
  Sheet sheet;
  AppendHeaderCell(sheet.Headers, captions_.AliasedObject);
  AppendHeaderCell(sheet.Headers, captions_.AliasedType);
  // This header is a shared caption, so it changes with the shared set and not with this class's
  // LoadCaptions.
  AppendHeaderCell(sheet.Headers, shared_->Description);
  AppendKeyCell(sheet.Body, baseObject);
  AppendCell(sheet.Body, baseObjectType);
  AppendCell(sheet.Body, description);
  return Finish(kThirds, sheet);
}

}  // namespace vossary

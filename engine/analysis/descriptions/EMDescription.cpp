// ProcessEMDescription: sp_addextendedproperty calls document objects that
// earlier batches defined. MS_Description gives an object its description;
// the veltrane_ properties carry what the help tags of comments carry.
#include <array>
#include <cstdint>

#include "engine/analysis/descriptions/DescriptionReaders.h"
#include "engine/analysis/descriptions/DescriptionSource.h"
#include "engine/analysis/descriptions/FormatExamples.h"
#include "engine/analysis/descriptions/ObjectAnnotations.h"
#include "engine/analysis/text/CallArguments.h"
#include "engine/model/ObjectTypes.h"
#include "engine/support/KeywordEnd.h"
#include "engine/support/ObjectNames.h"
#include "engine/support/RegExpObject.h"
#include "engine/support/ScanText.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"

namespace fendrake {

namespace {

using platform::LowerAscii;
using platform::T;
using platform::TrimBlanks;

// "xx" stands for the property name. The procedure may be named under sys
// or dbo, each quoted, bracketed or bare.
constexpr TextView kCallTemplate =
    U"\\bexec(ute)?" SQL_KEYWORD_END
    U"(?:['\"\\[]?(?:sys|dbo)['\"\\]]?\\s*\\.\\s*)?['\"\\[]?sp_addextendedproperty['\"\\]]?" SQL_KEYWORD_END
    U"(@(funct)?name\\s*=\\s*)?(N?[\"'\\[]xx[\"'\\]]|\\bxx\\b)\\s*,\\s*";
// Zero-based position of the property name among the captured groups of kCallTemplate: (ute),
// (@name =) and (funct) come before it. A capturing group added ahead of the name there shifts
// this number.
constexpr size_t kPropertyGroup = 3;
constexpr size_t kLevels = 3;
// The value and three pairs of level type and level name.
constexpr size_t kArgumentCount = 1 + 2 * kLevels;
// Parameter names for calls that pass their arguments by name; the array index is the level, as in
// kNameParameters and in the arrays of PropertyCall.
constexpr std::array<TextView, kLevels> kTypeParameters = {U"level0type", U"level1type", U"level2type"};
constexpr std::array<TextView, kLevels> kNameParameters = {U"level0name", U"level1name", U"level2name"};
// Begins with the "]" that closes the bracket opened by the caller's text, so the name goes
// directly before it: "The table [" + "dbo.Orders" + this.
constexpr char32_t kNotProcessed[] =
    U"] has not been processed.  Enterprise manager documentation will not be added for it.";
constexpr char32_t kNotSupported[] = U"] is not supported.  Associated documentation will not be added";

// What a property's code asks for.
enum PropertyCode : int32_t {
  // The values are the propertyCode a caller of ProcessEMDescription passes, and also bit
  // positions in the sets built by CodeSet. Renumbering one means changing the callers and the
  // literal lists below together.
  kDescription = 0,
  kAppliesTo = 1,
  kIcon = 2,
  kSeeAlso = 3,
  kExample = 4,
  kExampleReference = 5,
  kReturnValue = 6,
  kResultSetDescription = 7,
  kResultSetColumn = 8,
  kExecutedProcedure = 9,
  kExclude = 10,
};

// One bit for each code: {0, 1, 2, 3, 10} gives 1 + 2 + 4 + 8 + 1024 = 1039. A code must lie
// between 0 and 31 to fit the shift.
constexpr uint32_t CodeSet(std::initializer_list<int32_t> codes) {
  uint32_t set = 0;
  for (int32_t code : codes) set |= 1u << code;
  return set;
}

// Which codes each kind of object takes, and the type code it is filed
// under in applies-to groups.
struct ObjectKind {
  int32_t TypeCode;
  // Tested in Document: a property whose bit is not set changes nothing on the object beyond
  // adding the batch's source.
  uint32_t Codes;
};
// Codes 6 to 9 are left out, since return values, result sets and executed procedures belong to
// code objects.
constexpr uint32_t kPlainCodes = CodeSet({0, 1, 2, 3, 4, 5, 10});
constexpr uint32_t kCodeObjectCodes = CodeSet({0, 1, 2, 3, 4, 5, 7, 8, 9, 10});
// Indexes and triggers take neither examples nor example references (codes 4 and 5).
constexpr uint32_t kPartCodes = CodeSet({0, 1, 2, 3, 10});
constexpr ObjectKind kTableKind{kTypeTable, kPlainCodes};
constexpr ObjectKind kViewKind{kTypeView, kCodeObjectCodes};
// The one kind that takes code 6, the notes on return values.
constexpr ObjectKind kProcedureKind{kTypeProcedure, CodeSet({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10})};
constexpr ObjectKind kFunctionKind{kTypeFunction, kCodeObjectCodes};
constexpr ObjectKind kSynonymKind{kTypeSynonym, kPlainCodes};
constexpr ObjectKind kUDTKind{kTypeUDT, kPlainCodes};
constexpr ObjectKind kIndexKind{kTypeIndex, kPartCodes};
constexpr ObjectKind kTriggerKind{kTypeTrigger, kPartCodes};

// One call as read: its value and its levels, names cleaned, types in
// lower case for comparing and as written for the log.
struct PropertyCall {
  // Empty for NULL; Document then applies nothing except an exclusion, which needs no value.
  Text Value;
  std::array<Text, kLevels> Types;
  std::array<Text, kLevels> TypesAsWritten;
  // An empty entry means the level was not given. Read chooses the kind of target from these
  // entries alone, before any type is looked at.
  std::array<Text, kLevels> Names;
};

// GetCleanedObjectName edits its argument, so it works on a copy; the count it hands back is not
// needed here.
Text CleanedName(TextView text) {
  Text name(text);
  size_t removed = 0;
  GetCleanedObjectName(name, removed, false, true);
  return name;
}

// An unquoted NULL is no value; a literal loses its quotes and N prefix.
Text CleanedValue(TextView value) {
  // The literal test comes first, so that a description that is the quoted word 'NULL' stays text
  // and only the bare keyword counts as no value.
  if (!IsSingleLiteral(value) && LowerAscii(TrimBlanks(value)) == U"null") return {};
  return LiteralValue(value);
}

// Tested on the argument before its name is cleaned, so that a bare NULL or DEFAULT is told from a
// real name while the argument is still as written.
bool IsNoName(TextView name) {
  const Text lower = LowerAscii(TrimBlanks(name));
  return lower == U"null" || lower == U"default";
}

// The number after the "^" of a result-set property name (veltrane_rs^2).
Text ResultSetNumber(TextView propertyName) {
  // "veltrane_rs^2" splits into "veltrane_rs" and "2", and "2" is returned. A name with no "^" or
  // with more than one gives "", which ResultSetOf takes as no result set.
  const std::vector<Text> parts = platform::Split(CleanedName(propertyName), U"^");
  return parts.size() == 2 ? TrimBlanks(parts[1]) : Text();
}

// "key ^^ note": the note is added to the item of that key, when the list
// has one.
// Any list of named notes: the engine's general lists and result columns.
template <class List>
void AppendNote(List* list, TextView value) {
  // Callers pass the raw pointer of a list that may not exist; a null one drops the note.
  if (!list) return;
  const std::vector<Text> pieces = platform::Split(value, U"^^");
  // Without "^^" there is no key to file the note under, so the value is dropped.
  if (pieces.size() < 2) return;
  const Text key = TrimBlanks(pieces[0]);
  if (!list->Exists(key)) return;
  // "OrderID ^^ Key of the order" adds "Key of the order" to the item OrderID. The note is
  // appended, so several properties for one key add up, unlike descriptions, which are set only
  // once.
  platform::AppendTrimmed(list->Item(key)->Value, TrimBlanks(pieces[1]));
}

// Both the slot and the collection it points to may be null; either case reads as "not found", so
// callers need one test only. retry is handed on to the collection's Find.
template <class Collection>
auto FindIn(const std::shared_ptr<Collection>* slot, TextView name, bool retry = true) {
  return slot && *slot ? (*slot)->Find(name, retry) : nullptr;
}

// Serves all calls of one property pattern. Read replaces resultSet_ and call_ for each match, and
// the private methods work from these instead of passing the call along. It holds views and
// references to the arguments of ProcessEMDescription, so it must not outlive that call.
class PropertyReader {
 public:
  PropertyReader(const ParseContext& ctx, TextView batch, TextView fragment, int32_t code, Attributes& seen,
                 bool include)
      : ctx_(ctx), batch_(batch), fragment_(fragment), code_(code), seen_(seen), include_(include) {}

  // rest starts right after the comma that follows the property name, so its first argument is the
  // value.
  void Read(const RegExpMatch& match, TextView rest) {
    resultSet_ = match.SubMatches.size() > kPropertyGroup ? ResultSetNumber(match.SubMatches[kPropertyGroup]) : Text();
    call_ = ReadCall(rest);
    // The deepest level named decides the target: dbo, Orders and Total go to DocumentPart, dbo
    // and Orders to DocumentObject, dbo alone to DocumentLevelZero. A level 2 name without a level
    // 1 name does not count as a part.
    const bool partNamed = !call_.Names[1].empty() && !call_.Names[2].empty();
    if (partNamed) {
      DocumentPart();
    } else if (!call_.Names[1].empty()) {
      DocumentObject();
    } else if (!call_.Names[0].empty()) {
      DocumentLevelZero();
    }
    // Without any level name the property belongs to the database itself.
  }

 private:
  PropertyCall ReadCall(TextView rest) const {
    PropertyCall call;
    const CallArguments arguments = CallArguments::Read(rest, fragment_, kArgumentCount);
    call.Value = CleanedValue(arguments.Value(0, U"value"));
    // Positions in the call: the value is 0, then each level takes two, its type at 1 + 2 * level
    // and its name at 2 + 2 * level. Level 1 is thus at 3 and 4, level 2 at 5 and 6.
    for (size_t level = 0; level < kLevels; ++level) {
      const CallArgument* type = arguments.Find(1 + 2 * level, kTypeParameters[level]);
      // Levels are given in order, so the first one without a type ends the reading; what was read
      // before it is kept.
      if (!type) break;
      const CallArgument* name = arguments.Find(2 + 2 * level, kNameParameters[level]);
      if (!name) {
        WriteLog(T("Attempt to obtain Enterprise Manager properties failed reading the Level ") +
                     platform::ToText(static_cast<long long>(level)) + T(" Type in file [") + ctx_.CurrentFileName() +
                     T("].  Property was not added."),
                 0);
        break;
      }
      // Goes on rather than stopping, because a call may leave out level 0 and still name an
      // object: NULL, NULL, 'table', 'Orders'. Type and name both stay empty for the level passed
      // over.
      if (IsNoName(name->Value)) continue;
      call.Names[level] = CleanedName(name->Value);
      call.TypesAsWritten[level] = CleanedName(type->Value);
      call.Types[level] = LowerAscii(call.TypesAsWritten[level]);
    }
    return call;
  }

  // The key for the object collections: "dbo.Orders", or just "Orders" when level 0 has no name.
  Text ObjectName() const {
    return call_.Names[0].empty() ? call_.Names[1] : call_.Names[0] + U"." + call_.Names[1];
  }

  // ---- level 0 -------------------------------------------------------------

  void DocumentLevelZero() {
    // A type is the one object documented directly at level 0. A property on a schema or user
    // alone ends in the log line below.
    if (call_.Types[0] == U"type") {
      DocumentType(call_.Names[0], {});
      return;
    }
    WriteLog(T("The extended property level 0 operand of [") + call_.TypesAsWritten[0] + kNotSupported, 0);
  }

  // A type named at level 0 (sp_addtype's types) or, under a schema, at
  // level 1.
  void DocumentType(const Text& name, const Text& bareName) {
    // The name with its schema is tried first, then the bare one. From level 0 bareName is empty,
    // so there is a single lookup.
    UDTDetailPtr type = FindIn(ctx_.SharedUDTs, name);
    if (!type && !bareName.empty()) type = FindIn(ctx_.SharedUDTs, bareName);
    if (!type) {
      // Logged only when types are parsed at all: with the setting off, a missing type is
      // expected. The other kinds follow the same rule with their own settings.
      Missing(ctx_.Setting().ParseUDTs, T("The user defined type [") + name + kNotProcessed);
      return;
    }
    Document(*type, kUDTKind);
  }

  // ---- level 1 -------------------------------------------------------------

  void DocumentObject() {
    // Each branch passes the log line only up to the object's name; DocumentFound completes it
    // with kNotProcessed.
    const Text name = ObjectName();
    const Text& type = call_.Types[1];
    const GeneratorSettings& s = ctx_.Setting();
    if (type == U"table") {
      DocumentFound(FindIn(ctx_.DocumentedTables, name), kTableKind, s.ParseTables, T("The table [") + name);
    } else if (type == U"view") {
      DocumentFound(FindIn(ctx_.DocumentedViews, name), kViewKind, s.ParseViews, T("The view [") + name);
    } else if (type == U"procedure") {
      DocumentFound(FindIn(ctx_.DocumentedProcedures, name), kProcedureKind, s.ParseProcs,
                    T("The procedure [") + name);
    } else if (type == U"function") {
      DocumentFound(FindIn(ctx_.DocumentedFunctions, name), kFunctionKind, s.ParseFunctions,
                    T("The function [") + name);
    } else if (type == U"synonym") {
      // Passes true where the other kinds pass a setting, so a missing synonym is logged in every
      // case.
      DocumentFound(FindIn(ctx_.DocumentedSynonyms, name), kSynonymKind, true, T("The synonym [") + name);
    } else if (type == U"type") {
      DocumentType(name, call_.Names[1]);
    } else {
      UnsupportedLevelOne();
    }
  }

  // A template because each collection returns its own pointer type; what they point to is handed
  // to Document as a DocumentedObject.
  template <class Found>
  void DocumentFound(const Found& object, const ObjectKind& kind, bool logMissing, const Text& missingHead) {
    if (!object) {
      Missing(logMissing, missingHead + kNotProcessed);
      return;
    }
    Document(*object, kind);
  }

  // Logged whatever the settings say, since an unknown type belongs to no setting;
  // UnsupportedLevelTwo, whose owner is known, follows the owner's setting.
  void UnsupportedLevelOne() const {
    WriteLog(T("The extended property level 1 operand of [") + call_.TypesAsWritten[1] + kNotSupported, 0);
  }

  // ---- level 2 -------------------------------------------------------------

  void DocumentPart() {
    // The level 1 type selects the owner, which must be found before its part is looked for.
    // Synonyms and types have no parts here and are logged as unsupported.
    const Text& type = call_.Types[1];
    if (type == U"table") {
      DocumentTablePart();
    } else if (type == U"view") {
      DocumentViewPart();
    } else if (type == U"procedure") {
      DocumentProcedurePart();
    } else if (type == U"function") {
      DocumentFunctionPart();
    } else {
      UnsupportedLevelOne();
    }
  }

  void DocumentTablePart() {
    const Text name = ObjectName();
    const GeneratorSettings& s = ctx_.Setting();
    const TableDetailPtr table = FindIn(ctx_.DocumentedTables, name);
    if (!table) {
      Missing(s.ParseTables, T("The table [") + name + kNotProcessed);
      return;
    }
    // Comes before the part is looked up, so the table's page shows the batch even when the part
    // is missing or of an unsupported type.
    AddSource(*table);
    const Text& part = call_.Names[2];
    const Text& partType = call_.Types[2];
    // The common end of the log lines; its leading "]" closes the bracket around the part's name.
    const Text where = T("] on table [") + name + kNotProcessed;
    if (partType == U"column") {
      DescribeColumn(*table, s.ParseTables, where);
    } else if (partType == U"constraint") {
      DescribeConstraint(*table, s.ParseTables, T("The constraint [") + part + where);
    } else if (partType == U"index") {
      // SQL Server backs a primary key or unique constraint with an index of the same name, so a
      // name not among the indexes is looked for among the table's constraints before it is
      // reported missing.
      if (DocumentIndex(name)) return;
      DescribeConstraint(*table, s.ParseIndicies, T("The index [") + part + where);
    } else if (partType == U"trigger") {
      DocumentTrigger(T("The trigger [") + part + where);
    } else {
      UnsupportedLevelTwo(s.ParseTables, U"] on table [");
    }
  }

  void DocumentViewPart() {
    const Text name = ObjectName();
    const GeneratorSettings& s = ctx_.Setting();
    const ViewDetailPtr view = FindIn(ctx_.DocumentedViews, name);
    if (!view) {
      Missing(s.ParseViews, T("The view [") + name + kNotProcessed);
      return;
    }
    AddSource(*view);
    const Text& part = call_.Names[2];
    const Text& partType = call_.Types[2];
    const Text where = T("] on view [") + name + kNotProcessed;
    if (partType == U"column") {
      DescribeViewColumn(*view, T("The column [") + part + where);
    } else if (partType == U"index") {
      // No constraints are searched here, unlike for a table: an index not found on a view is
      // reported at once.
      if (!DocumentIndex(name)) Missing(s.ParseIndicies, T("The index [") + part + where);
    } else if (partType == U"trigger") {
      DocumentTrigger(T("The trigger [") + part + where);
    } else {
      UnsupportedLevelTwo(s.ParseViews, U"] on view [");
    }
  }

  void DocumentProcedurePart() {
    const Text name = ObjectName();
    const bool logMissing = ctx_.Setting().ParseProcs;
    const ProcDetailPtr procedure = FindIn(ctx_.DocumentedProcedures, name);
    if (!procedure) {
      Missing(logMissing, T("The procedure [") + name + kNotProcessed);
      return;
    }
    AddSource(*procedure);
    if (call_.Types[2] == U"parameter") {
      DescribeParameter(*procedure, logMissing,
                        T("The parameter [") + call_.Names[2] + T("] of stored procedure [") + name + kNotProcessed);
    } else {
      UnsupportedLevelTwo(logMissing, U"] on stored procedure [");
    }
  }

  void DocumentFunctionPart() {
    const Text name = ObjectName();
    const bool logMissing = ctx_.Setting().ParseFunctions;
    const FunctionDetailPtr function = FindIn(ctx_.DocumentedFunctions, name);
    if (!function) {
      Missing(logMissing, T("The function [") + name +
                              T("] has not be processed.  Enterprise manager documentation will not be added for it."));
      return;
    }
    AddSource(*function);
    const Text& part = call_.Names[2];
    const Text& partType = call_.Types[2];
    const Text where = T("] on function [") + name + kNotProcessed;
    if (partType == U"parameter") {
      DescribeParameter(*function, logMissing, T("The parameter [") + part + T("] of function [") + name + kNotProcessed);
      return;
    }
    // Unsupported part types leave here, so the code below has only columns and constraints to
    // tell apart.
    if (partType != U"column" && partType != U"constraint") {
      UnsupportedLevelTwo(logMissing, U"] on function [");
      return;
    }
    // The table a function returns is looked up under the function's own stored name, then under
    // the name built from the call, as the two may differ in their schema part.
    TableDetailPtr returned = function->TableDetails()->Find(function->Name);
    if (!returned) returned = function->TableDetails()->Find(name);
    if (partType == U"column") {
      // A function that returns no table has no columns to describe.
      if (returned) DescribeColumn(*returned, logMissing, where);
    } else if (returned) {
      DescribeConstraint(*returned, logMissing, T("The constraint [") + part + where);
    } else {
      Missing(logMissing, T("The constraint [") + part + T("] for function [") + name +
                              T("] was not found in the processed collection.  Enterprise manager documentation will "
                                "not be added for it."));
    }
  }

  void UnsupportedLevelTwo(bool logMissing, TextView onKind) const {
    Missing(logMissing, T("The extended property level 2 operand of [") + call_.TypesAsWritten[2] + Text(onKind) +
                            ObjectName() + kNotSupported);
  }

  // The index of a table or view, keyed by the object's name and its own.
  bool DocumentIndex(const Text& objectName) {
    // Reports failure through its result and writes no log line, because the table branch still
    // has constraints to try.
    const IndexDetailPtr index = FindIn(ctx_.DocumentedIndices, IndexKeyName(objectName, call_.Names[2]));
    if (!index) return false;
    Document(*index, kIndexKind);
    return true;
  }

  // Triggers are stored under their own name, with the schema when given.
  void DocumentTrigger(const Text& missingLine) {
    // The table or view is not part of the key: a trigger trgAudit on dbo.Orders is looked up as
    // "dbo.trgAudit". The false below turns off the retry that FindIn otherwise asks for.
    const Text key = call_.Names[0].empty() ? call_.Names[2] : call_.Names[0] + U"." + call_.Names[2];
    const TriggerDetailPtr trigger = FindIn(ctx_.DocumentedTriggers, key, false);
    if (!trigger) {
      Missing(ctx_.Setting().ParseTriggers, missingLine);
      return;
    }
    Document(*trigger, kTriggerKind);
  }

  void DescribeColumn(TableDetail& table, bool logMissing, const Text& where) {
    const ColumnPtr column = table.Columns()->Find(call_.Names[2]);
    if (!column) {
      Missing(logMissing, T("The column [") + call_.Names[2] + where);
      return;
    }
    // Parts get their value directly and not through Document; a description already there, for
    // instance from an earlier call, is kept.
    DescribeIfEmpty(column->Description, call_.Value);
  }

  void DescribeConstraint(TableDetail& table, bool logMissing, const Text& missingLine) {
    const ConstraintPtr constraint = table.Constraints()->Find(call_.Names[2]);
    if (!constraint) {
      Missing(logMissing, missingLine);
      return;
    }
    DescribeIfEmpty(constraint->Description, call_.Value);
  }

  // A view's columns are those of its first result set.
  void DescribeViewColumn(ViewDetail& view, const Text& missingLine) {
    // Result sets are keyed by their number as text, hence "1" and not an index.
    const ResultSetPtr first = view.ResultSets()->Find(U"1");
    if (!first || !first->Columns()->Exists(call_.Names[2])) {
      Missing(ctx_.Setting().ParseViews, missingLine);
      return;
    }
    // In this list an item's Value holds the column's description, so it is filled only while
    // empty.
    DescribeIfEmpty(first->Columns()->Item(call_.Names[2])->Value, call_.Value);
  }

  void DescribeParameter(CodeObject& object, bool logMissing, const Text& missingLine) {
    TextView name = call_.Names[2];
    // Parameters are looked up without the "@", so '@OrderID' and 'OrderID' find the same one.
    if (StartsWith(name, U'@')) name.remove_prefix(1);
    const ParameterDetailPtr parameter = object.ParameterDetails()->Find(name);
    if (!parameter) {
      Missing(logMissing, missingLine);
      return;
    }
    DescribeIfEmpty(parameter->Description, call_.Value);
  }

  // ---- applying the value --------------------------------------------------

  void AddSource(DocumentedObject& object) { AddBatchSourceOnce(object.EMSource, object, batch_, seen_, include_); }

  // The common end for whole objects, indexes and triggers. The source is added first, so the page
  // shows the batch even when the property does not apply to this kind.
  void Document(DocumentedObject& object, const ObjectKind& kind) {
    AddSource(object);
    if ((kind.Codes & (1u << code_)) == 0) return;
    // Handled before the test for an empty value: the property's presence is enough to exclude the
    // object.
    if (code_ == kExclude) {
      MarkExcluded(&object);
      return;
    }
    if (call_.Value.empty()) return;
    Apply(object, kind);
  }

  void Apply(DocumentedObject& object, const ObjectKind& kind) {
    const Text& value = call_.Value;
    // Null when the object is not a CodeObject; the cases for result sets and executed procedures
    // then do nothing.
    auto* code = dynamic_cast<CodeObject*>(&object);
    switch (code_) {
      case kDescription:
        // Set once, while the lists and notes in the cases below grow with each property.
        DescribeIfEmpty(object.Description, value);
        break;
      case kAppliesTo:
        // Needs the type code of kind, since the object is passed on as a plain DocumentedObject.
        AddToAppliesToGroups(ctx_, kind.TypeCode, value, object);
        break;
      case kIcon:
        SetIconIndex(value, object);
        break;
      case kSeeAlso:
        platform::AppendSeparated(object.SeeAlso.Edit(), U";", value);
        break;
      case kExample:
        AddExample(object, value);
        break;
      case kExampleReference:
        platform::AppendSeparated(object.ExRef.Edit(), U";", value);
        break;
      case kReturnValue:
        // Return values exist on procedures only, so the cast to ProcDetail guards the access,
        // besides the code set of the kind.
        if (auto* procedure = dynamic_cast<ProcDetail*>(&object)) AppendNote(procedure->ReturnValues().get(), value);
        break;
      case kResultSetDescription:
        // Needs a number in the property name: for veltrane_rs^2 the text goes to result set "2";
        // without a number, or with one the object does not have, it is dropped.
        if (const ResultSetPtr set = ResultSetOf(code)) platform::AppendTrimmed(set->Description.Edit(), value);
        break;
      case kResultSetColumn:
        if (const ResultSetPtr set = ResultSetOf(code)) AppendNote(set->Columns().get(), value);
        break;
      case kExecutedProcedure:
        if (code) AppendNote(code->Execs().get(), value);
        break;
      // kExclude does not arrive here, as Document deals with it and returns.
      default:
        break;
    }
  }

  ResultSetPtr ResultSetOf(CodeObject* object) const {
    return object && !resultSet_.empty() ? object->ResultSets()->Find(resultSet_) : nullptr;
  }

  // FormatExamples edits its argument, so it gets a copy and the value in call_ stays as read.
  static void AddExample(DocumentedObject& object, const Text& value) {
    Text example = value;
    FormatExamples(example);
    platform::AppendSeparated(object.Example.Edit(), U" ", example);
  }

  // logMissing is the setting of the object's kind, so objects left out on purpose do not fill the
  // log.
  static void Missing(bool logMissing, const Text& line) {
    if (logMissing) WriteLog(line, 0);
  }

  const ParseContext& ctx_;
  TextView batch_;
  TextView fragment_;
  int32_t code_;
  // Owned by the caller and shared by the readers of one batch; a set of its own for each reader
  // would add the batch's text to a page once per property pattern.
  Attributes& seen_;
  bool include_;
  // The result set's number as text; empty when the property name carries none.
  Text resultSet_;
  PropertyCall call_;
};

}  // namespace

void ProcessEMDescription(const ParseContext& ctx, TextView code, TextView batch, TextView /*comments*/,
                          TextView propertyPattern, int32_t propertyCode, Attributes& seen, bool includeEMSource) {
  try {
    // propertyPattern goes in as regular expression text, unescaped, at both places of the name,
    // quoted and bare. Any other "xx" added to the template would be replaced too.
    const Text pattern = platform::ReplaceAll(kCallTemplate, U"xx", propertyPattern);
    PropertyReader reader(ctx, batch, propertyPattern, propertyCode, seen, includeEMSource);
    for (const RegExpMatch& match : ExecutePattern(pattern, code)) {
      LetHostRunOrStop();
      // The match ends after the comma behind the property name, so the rest begins at the value.
      // The limit keeps substr from throwing when a match ends at the end of the code.
      reader.Read(match, code.substr(std::min(code.size(), match.FirstIndex + match.Length)));
    }
  } catch (...) {
    // Any failure in a call ends the reading of this pattern and is raised with the current
    // object's name, or with an empty text when CurrentObjectName is null.
    RaiseWithPrefix("HTMLGenerator", "ProcessEMDescription", ErrorForm::EMDescription,
                    ctx.CurrentObjectName ? *ctx.CurrentObjectName : Text());
  }
}

}  // namespace fendrake

/*
 * Turns the procedure definitions of a batch into documented procedures with index entries, and
 * blanks what follows each name. ProcessProcedure finds the definitions and passes them in order
 * to one ProcedureReader, whose Read gathers the pieces in a Definition, analyses the body and
 * stores the result. Findings travel between these steps in the Current values and flags of the
 * ParseContext, so one definition must be stored before the next is started. The Definition holds
 * views into the code, so its characters may change during a read but its length must not.
 */
#include "engine/analysis/objects/ProcedureParser.h"

#include <algorithm>
#include <span>

#include "engine/analysis/descriptions/HeaderAnnotations.h"
#include "engine/analysis/descriptions/ProcedureHelp.h"
#include "engine/analysis/objects/ParameterListParser.h"
#include "engine/analysis/objects/TableParser.h"
#include "engine/analysis/statements/BodyAnalysis.h"
#include "engine/analysis/text/TextRoutines.h"
#include "engine/model/ObjectTypes.h"
#include "engine/support/BlockLocators.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/ObjectNames.h"
#include "engine/support/QuotedValues.h"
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

// The blanks after the keyword belong to the match, so a match ends where the name is expected.
// For "create or alter proc" the first alternative fails at "or", and the last one then matches
// from the same "create".
constexpr TextView kDefinitionPattern =
    U"(\\bcreate|\\balter|\\brecreate|\\bcreate\\s+or\\s+alter)\\s+proc(edure)?\\b\\s*(as\\s+)?";
constexpr TextView kLabel = U"Stored procedure";
constexpr int32_t kProcedureType = 1;

// Compares a prefix, not a whole word: "assign" passes for "as". The text must begin at the word,
// since a leading blank takes up one of the compared characters, and word must be given in lower
// case.
bool HeadIs(TextView text, TextView word) {
  return LowerAscii(TrimBlanks(text.substr(0, std::min(word.size(), text.size())))) == word;
}

Text TrimmedAfter(TextView text, size_t count) { return TrimBlanks(text.substr(std::min(count, text.size()))); }

ParameterDetailsPtr NewParameterList(const ParseContext& ctx) {
  auto list = std::make_shared<ParameterDetails>();
  list->SetCaseSensitive(ctx.IsCaseSensitive());
  return list;
}

// One CREATE/ALTER PROCEDURE of the batch, from its name to where the next
// definition begins.
struct Definition {
  Text Name;
  // B: from the name on, this definition only. It views the code being read,
  // first as written, then as analysed: the analysis works in place in the
  // code, whose body its reader blanks afterwards, so a body of megabytes is
  // held once.
  TextView Body;
  TextView Rest;  // R: what follows the name, in the code being read
  ParameterDetailsPtr Parameters;
  ParameterDetailsPtr Columns;
  // Read from the body as written, before the analysis merges its literals.
  ErrorDetailsPtr RaisedErrors;
  bool Encrypted = false;
};

// One reader serves the whole batch. It keeps a reference and views, so the context, source and
// comments must outlive it, and listText_ has to be reset for each definition.
class ProcedureReader {
 public:
  ProcedureReader(const ParseContext& ctx, TextView source, TextView comments)
      : ctx_(ctx), source_(source), comments_(comments), dialect_(EngineDialect()) {}

  // Reads the definition whose body runs over [bodyStart, bodyEnd) of the
  // code; returns where its header ends (the body is blanked from there).
  // The analysis changes the body in place; the header is given back as it
  // was.
  size_t Read(Text& code, size_t afterMatch, size_t bodyEnd) {
    const size_t start = afterMatch + CountBlanks(TextView(code).substr(afterMatch, bodyEnd - afterMatch));
    const TextView head = TextView(code).substr(start, bodyEnd - start);
    Text span;
    const Text identifier = GetIdentifer(head, span, kLabel);
    Definition def;
    // A view: a body of megabytes is not copied for the few words after the name.
    const TextView rest = head.substr(std::min(span.size(), head.size()));
    // Skips spaces only. If nothing but spaces follows the name, Rest becomes an empty view and
    // the keyword tests on it fail.
    def.Rest = rest.substr(std::min(rest.find_first_not_of(U' '), rest.size()));
    def.Body = head;
    def.Name = CleanName(identifier);
    // The name is set before the reading proper begins, because ProcessProcedure names the current
    // object when it reports an exception.
    ctx_.StartObject();
    *ctx_.CurrentObjectName = def.Name;
    // The header stops after the name, so the parameter list is blanked with the body. In "create
    // proc dbo.p @a int as select 1" the match takes 12 characters and the name 5, which gives 17
    // and leaves "create proc dbo.p".
    const size_t headerEnd = start + std::max(span.size(), identifier.size());
    const HeaderKeeper header(code, start, std::min(headerEnd, bodyEnd));
    // A definition without a name, or a temporary one when these are not included, is not stored.
    // Its header end is still returned, so the caller blanks its body like the others.
    if (def.Name.empty()) return headerEnd;
    if (IsTempObject(def.Name, kLabel) != kLocalityPermanent && !ctx_.Setting().IncludeTemps) return headerEnd;
    ctx_.Sink().CurrentProc(def.Name);
    def.Parameters = NewParameterList(ctx_);
    def.Columns = NewParameterList(ctx_);
    ReadParameters(def);
    ReadReturnedColumns(def);
    // Comes after ReadReturnedColumns, which may narrow Body to a block, and before Analyse, which
    // rewrites the literals.
    def.RaisedErrors = ReadRaisedErrors(ctx_, def.Name, def.Body);
    Analyse(def, code);
    AttachReturnedColumns(def);
    Store(def);
    return headerEnd;
  }

 private:
  Text CleanName(const Text& identifier) const {
    Text name = DefinedObjectName(identifier, false);
    WriteLog(T("Found stored procedure named [") + name + T("] in file [") + ctx_.CurrentFileName() + T("]"), 4);
    return name;
  }

  void ReadParameters(Definition& def) {
    listText_.clear();
    if (HeadIs(def.Rest, U"as")) return;
    // The procedure has no input parameters. The list text stays empty, so ReadReturnedColumns
    // starts its search right at this keyword.
    if ((dialect_ == kDialectFirebird && HeadIs(def.Rest, U"returns")) ||
        (dialect_ == kDialectSqlAnywhere && HeadIs(def.Rest, U"result"))) {
      return;
    }
    ParseDetails(*def.Parameters, def.Name, def.Rest, def.Encrypted, {}, ctx_.CurrentFileName());
    if (StartsWith(def.Rest, U'(')) {
      size_t end = 0;
      listText_ = GetParenValue(def.Rest, end, true, def.Name);
    }
  }

  // The parenthesised group after RETURNS or RESULT; rest moves past the
  // keyword.
  void ReadColumnList(Definition& def, Text& rest, size_t keywordLength) {
    rest = TrimmedAfter(rest, keywordLength);
    size_t end = 0;
    const Text group = GetParenValue(rest, end, true, def.Name);
    ParseDetails(*def.Columns, def.Name, group, def.Encrypted,
                 {.Unnamed = false, .Column = true}, ctx_.CurrentFileName());
  }

  void ReadReturnedColumns(Definition& def) {
    if (dialect_ != kDialectFirebird && dialect_ != kDialectSqlAnywhere) return;
    // The length of the parameter list serves as the offset to what follows it; with no
    // parenthesised list this is the start of Rest.
    Text rest = TrimmedAfter(def.Rest, listText_.size());
    if (dialect_ == kDialectFirebird) {
      if (HeadIs(rest, U"returns")) ReadColumnList(def, rest, 7);
      return;
    }
    // After a RESULT list has been read, rest begins past the keyword and no longer at "as", so
    // the steps below leave Body whole. The test of the third character rejects longer words such
    // as "assign".
    if (HeadIs(rest, U"result")) ReadColumnList(def, rest, 6);
    // Without a RESULT list the body may be one BEGIN ... END block.
    if (!HeadIs(rest, U"as") || (rest.size() > 2 && rest[2] != U' ')) return;
    if (!HeadIs(TrimmedAfter(rest, 2), U"begin")) return;
    size_t blockStart = 0;
    size_t blockEnd = 0;
    if (LocateConditionalBlock(def.Body, blockStart, blockEnd, def.Name)) {
      def.Body = def.Body.substr(blockStart, blockEnd - blockStart);
    }
  }

  // Puts a stretch of the code back as it was when it goes out of scope:
  // only the body, which the caller blanks, keeps the analysis' changes.
  class HeaderKeeper {
   public:
    // Takes its own copy, since a view would show the changes it is meant to undo. Restoring in
    // the destructor covers the early returns of Read and exceptions too.
    HeaderKeeper(Text& code, size_t from, size_t to)
        : code_(code), from_(from), kept_(TextView(code).substr(from, to > from ? to - from : 0)) {}
    HeaderKeeper(const HeaderKeeper&) = delete;
    HeaderKeeper& operator=(const HeaderKeeper&) = delete;
    ~HeaderKeeper() { std::copy(kept_.begin(), kept_.end(), code_.begin() + static_cast<std::ptrdiff_t>(from_)); }

   private:
    Text& code_;
    size_t from_;
    Text kept_;
  };

  void Analyse(Definition& def, Text& code) {
    LetHostRunOrStop();
    {
      // Gone before the statements' text is made: a long body is held
      // twice at most.
      const bool dynamic = IsDynamicExec(def.Body);
      // A body that is dynamic SQL keeps its literals, because its statements are inside them.
      // Otherwise the checks read a copy with emptied literals, so that quoted words do not count
      // as code.
      const Text emptied = dynamic ? Text() : EmptyStringLiterals(def.Body);
      const TextView analysisText = dynamic ? def.Body : TextView(emptied);
      *ctx_.CurrentOverride = OverrideMarker(source_, ctx_.Setting().ForceOverride);
      CheckNature(ctx_, analysisText);
      // With an override the statement checks below are skipped, and Body stays as written for the
      // steps after Analyse.
      if (*ctx_.CurrentOverride) {
        CheckOverrideNature(ctx_, comments_);
        return;
      }
      CheckReturnValues(ctx_, analysisText);
    }
    // Finds the body's position from its address, which also holds when Body was narrowed to a
    // block. This requires that Body still views this very code.
    const size_t offset = std::min(static_cast<size_t>(def.Body.data() - code.data()), code.size());
    const std::span<char32_t> stretch(code.data() + offset, std::min(def.Body.size(), code.size() - offset));
    ConcatenateStringsIn(ctx_, stretch);
    size_t length = AdjustInsertSelectIn(ctx_, stretch);
    const WorkingFlags& flags = ctx_.Flags;
    // A dynamic body already known both to change data and to use temporary tables skips this
    // step; with only one of the two flags set it enters. The second adjustment gets just the
    // length the first one left.
    if ((*flags.UsesExecuteSQL || *flags.DynamicContent) && !(*flags.ChangesData && *flags.UsesTempTables)) {
      CheckModifiesData(ctx_, TextView(stretch.data(), length));
      length = AdjustInsertSelectIn(ctx_, stretch.first(length));
    }
    // The adjustment can leave fewer characters than the stretch has, so the checks below read
    // only up to the new length.
    def.Body = TextView(stretch.data(), length);
    CheckResultSets(ctx_, def.Body);
    CheckDeletes(ctx_, def.Body);
    CheckInserts(ctx_, def.Body);
    CheckUpdates(ctx_, def.Body);
    CheckFunctions(ctx_, def.Body);
  }

  // Firebird RETURNS and SQL Anywhere RESULT columns: the columns of the
  // procedure's one result set, or (Firebird without SUSPEND) output
  // parameters.
  void AttachReturnedColumns(Definition& def) {
    ResultSets& sets = **ctx_.CurrentResultSets;
    const bool hasColumns = def.Columns->Count() > 0;
    if (dialect_ == kDialectFirebird) {
      if (!hasColumns) {
        sets.RemoveAll();
      } else if (TestPattern(U"\\bsuspend\\s*;", def.Body)) {
        GiveColumns(def, T("No result set was returned, but parameterized result set was determined in file: "));
      } else {
        // Without SUSPEND the same column objects become output parameters. Emptying the result
        // sets also matters to Store, which looks for output parameters only when there are none.
        sets.RemoveAll();
        for (const ParameterDetailPtr& column : def.Columns->Members()) {
          column->Output = true;
          def.Parameters->AddParameter(column);
        }
      }
    } else if (dialect_ == kDialectSqlAnywhere && hasColumns) {
      GiveColumns(def, T("No result set was returned for ASA template, but parameterized result set was determined "
                         "in file: "));
    }
  }

  void GiveColumns(Definition& def, const Text& noneLine) {
    ResultSets& sets = **ctx_.CurrentResultSets;
    ResultSetPtr chosen;
    const int32_t count = sets.Count();
    if (count == 0) {
      WriteLog(noneLine + ctx_.CurrentFileName(), 0);
      chosen = std::make_shared<ResultSet>();
      chosen->SilentMode = false;
      chosen->SetCaseSensitive(ctx_.IsCaseSensitive());
      chosen->Key = platform::ToText(count + 1);
    } else {
      // Keeps one set: with a count of 3, keys "2" and "3" are removed and "1" is chosen. If no
      // set has the key "1", the first remaining one is used. With a count of 0, the new set above
      // gets key "1".
      for (int32_t key = 2; key <= count; ++key) sets.Remove(platform::ToText(key));
      chosen = sets.Find(U"1");
      if (!chosen) chosen = sets.Members().front();
    }
    chosen->Columns()->RemoveAll();
    chosen->ParameterizedColumns() = def.Columns;
    sets.AddResultSet(chosen);
  }

  void Store(Definition& def) {
    const GeneratorSettings& settings = ctx_.Setting();
    ProcDetailPtr proc = (*ctx_.DocumentedProcedures)->Add(def.Name, {});
    const Text pageKey = proc->IndexKeyString();
    EnsureCreated(*ctx_.ObjectIndex)->Add(def.Name, {}, pageKey)->ObjectType = kProcedureType;
    StoreWorkingState(ctx_, proc);
    proc->ParameterDetails() = def.Parameters;
    proc->ReturnValues() = *ctx_.CurrentReturnValues;
    if ((*ctx_.CurrentResultSets)->Count() == 0) {
      for (const ParameterDetailPtr& parameter : def.Parameters->Members()) {
        if (parameter->Output) proc->OutputParameter = true;
      }
    }
    // Source is the text of the whole batch, so procedures of one batch share the same text. It is
    // set before StoreOwnedObjects, which passes it on to the temporary tables and CTEs; a hidden
    // encrypted source is therefore not set here for them either.
    if (settings.IncludeSource && !(settings.HideEncryptedSource && def.Encrypted)) proc->Source = Text(source_);
    proc->SourceFilename = ctx_.CurrentFile();
    proc->ResultSets() = *ctx_.CurrentResultSets;
    AddProcedureHelp(*proc, comments_);
    proc->PageHeader = GetPageHeaderHelp(ctx_, comments_, proc->PageHeader);
    if (def.RaisedErrors) proc->RaiseErrors() = def.RaisedErrors;
    proc->Encrypted = def.Encrypted;
    StoreOwnedObjects(def, *proc, pageKey);
    ShareResultSetSources(*proc);
  }

  void StoreOwnedObjects(const Definition& def, ProcDetail& proc, const Text& pageKey) {
    const GeneratorSettings& settings = ctx_.Setting();
    const bool overridden = *ctx_.CurrentOverride;
    if (settings.IncludeTemps && settings.ParseTables && !overridden) {
      TableDetailsPtr tables = ReadTemporaryTables(ctx_, def.Body, proc.Source.text(), comments_, pageKey);
      if (tables && tables->Count() > 0) {
        proc.UsesTempTables = true;
        proc.TableDetails() = tables;
      }
    }
    AddAppliesToHelp(ctx_, comments_, def.Name, kProcedureType, proc.IconIndex, pageKey);
    // An override stops the reading of CTEs for SQL Anywhere but not for the SQL Server 2005
    // dialect.
    if (dialect_ == kDialectSqlServer2005 || (dialect_ == kDialectSqlAnywhere && !overridden)) {
      ViewDetailsPtr ctes = ProcessCTE(ctx_, def.Body, proc.Source.text(), comments_, pageKey);
      if (ctes) proc.CTEDetails() = ctes;
    }
  }

  const ParseContext& ctx_;
  TextView source_;
  TextView comments_;
  int32_t dialect_;
  Text listText_;
};

// Overwrites in place, line breaks included, and ignores an empty, reversed or overlong range. As
// the length stays, match positions found earlier remain valid.
void BlankRange(Text& code, size_t from, size_t to) {
  if (from < to && to <= code.size()) std::fill(code.begin() + from, code.begin() + to, U' ');
}

}  // namespace

void ProcessProcedure(const ParseContext& ctx, Text& code, TextView source, TextView comments) {
  try {
    const RegExpMatches matches = ExecutePattern(kDefinitionPattern, code);
    if (matches.empty()) {
      WriteLog(T("Process procedure called but no procedures found.  File: ") + ctx.CurrentFileName(), 0);
      return;
    }
    ProcedureReader reader(ctx, source, comments);
    size_t headerEnd = 0;
    for (size_t i = 0; i < matches.size(); ++i) {
      LetHostRunOrStop();
      const size_t at = matches[i].FirstIndex;
      // Blanks the previous definition's body, from its header end up to this match. With matches
      // at 0 and 60 and a first header end of 17, positions 17 to 59 are cleared here. Text before
      // the first match is left alone.
      if (i > 0) BlankRange(code, std::min(headerEnd, at), at);
      const size_t bodyEnd = i + 1 < matches.size() ? matches[i + 1].FirstIndex : code.size();
      // The header end is never placed before the end of the match, so the CREATE or ALTER words
      // survive the blanking.
      headerEnd = std::max(reader.Read(code, at + matches[i].Length, bodyEnd), at + matches[i].Length);
    }
    // The last definition has no successor to trigger its blanking in the loop, so its body is
    // cleared here.
    BlankRange(code, std::min(headerEnd, code.size()), code.size());
  } catch (...) {
    RaiseWithPrefix("HTMLGenerator", "ProcessProcedure", ErrorForm::Procedure, *ctx.CurrentObjectName);
  }
}

}  // namespace fendrake

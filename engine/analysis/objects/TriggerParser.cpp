#include "engine/analysis/objects/TriggerParser.h"

#include <algorithm>
#include <vector>

#include "engine/analysis/descriptions/HeaderAnnotations.h"
#include "engine/analysis/objects/DefinitionSources.h"
#include "engine/analysis/objects/TableParser.h"
#include "engine/analysis/statements/BodyAnalysis.h"
#include "engine/analysis/text/TextRoutines.h"
#include "engine/model/ObjectTypes.h"
#include "engine/support/BlockLocators.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/KeywordEnd.h"
#include "engine/support/LocalityCodes.h"
#include "engine/support/ObjectNames.h"
#include "engine/support/RegExpObject.h"
#include "engine/support/ScanText.h"
#include "engine/support/Words.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"

namespace fendrake {

namespace {

using platform::LowerAscii;
using platform::T;

constexpr TextView kStatementPattern =
    U"(\\bcreate|\\balter|\\brecreate|\\bcreate\\s+or\\s+alter)\\s+trigger" SQL_NAME_KEYWORD_END;
// The AS of WITH EXECUTE AS ... names a user; it does not start the body.
// The run of white space is taken whole, so that the look-behind sees the
// word before it.
constexpr TextView kBodyPattern = U"(?<!\\bexecute)(?<!\\bexec)(?<!\\s)\\s+as\\s+";
constexpr TextView kEachRowPattern = U"\\s+for\\s+each\\s+";
constexpr TextView kWhenPattern = U"\\s+when\\s+";
constexpr TextView kTablePattern = U"\\bon\\s+|\\bfor\\s+";
constexpr TextView kTimingPattern = U"\\s+for\\s+|\\s+after\\s+|\\s+instead\\s+of\\s+|\\bbefore\\b";
constexpr TextView kEncryptionPattern = U"\\bwith\\s+encryption\\b";
constexpr TextView kEventPattern = U"\\b(insert|update|delete)\\b";
constexpr TextView kLabel = U"Trigger";
constexpr TextView kCrLf = U"\r\n";

bool Contains(TextView text, TextView word) { return LowerAscii(text).find(word) != Text::npos; }

// A name as the header writes it: the leading "@" kept, a trailing ";" and
// any argument list dropped, no line breaks.
Text CleanName(const Text& identifier) {
  Text name = DefinedObjectName(identifier, true);
  std::erase_if(name, [](char32_t c) { return c == U'\r' || c == U'\n'; });
  return Text(TrimWhite(name));
}

Text IdentifierAt(TextView text, TextView owner) {
  Text span;
  return CleanName(GetIdentifer(TrimWhite(text), span, owner));
}

// Where the body begins in the header text (0-based), npos when nowhere.
size_t BodyStart(TextView text) {
  size_t at = Text::npos;
  auto earliest = [&](TextView pattern) {
    const RegExpMatches found = ExecutePattern(pattern, text, false);
    if (!found.empty()) at = std::min<size_t>(at, found.front().FirstIndex);
  };
  earliest(kBodyPattern);
  if (EngineDialect() == kDialectSqlAnywhere) {
    earliest(kEachRowPattern);
    earliest(kWhenPattern);
  }
  return at;
}

int32_t TimingOf(TextView header) {
  const RegExpMatches found = ExecutePattern(kTimingPattern, header, false);
  if (found.empty()) return kTriggerNotFound;
  const TextView value = found.front().Value;
  if (Contains(value, U"after")) return kTriggerAfter;
  if (Contains(value, U"instead")) return kTriggerInsteadOf;
  if (Contains(value, U"before")) return kTriggerBefore;
  if (Contains(value, U"for")) return kTriggerFor;
  return kTriggerNotFound;
}

void ReadEvents(TextView header, TriggerHeader& out) {
  for (const RegExpMatch& match : ExecutePattern(kEventPattern, header)) {
    const Text word = LowerAscii(match.Value);
    if (word == U"insert") {
      out.Insert = true;
    } else if (word == U"update") {
      out.Update = true;
    } else if (word == U"delete") {
      out.Delete = true;
    }
  }
}

// The handler convention with the trigger's name: prefix, "$",
// description, "$ Trigger: " and the name.
[[noreturn]] void RaiseForTrigger(std::string_view proc, const Text& name) {
  const CaughtFailure failure = CurrentFailure();
  LogAndRaise(failure.Number, failure.Source,
              PrefixedDescription("HTMLGenerator", proc, ErrorForm::Module, failure.Description) +
                  T("$ Trigger: ") + name);
}

// Splits the header text at the body: text becomes the body, header keeps
// what precedes it.
void SplitAtBody(Text& header, Text& text, TriggerHeader& out) {
  const size_t at = BodyStart(header);
  if (at == Text::npos) {
    text = header;
    return;
  }
  out.HasBody = true;
  text = Text(TrimWhite(TextView(header).substr(at)));
  header = Text(TrimWhite(TextView(header).substr(0, at)));
}

}  // namespace

TriggerHeader GetTriggerDetails(Text& text, TextView fileName) {
  TriggerHeader out;
  try {
    const Text whole(TrimWhite(text));
    Text span;
    const Text identifier = GetIdentifer(whole, span, kLabel);
    const Text rest(TrimWhite(TextView(whole).substr(std::min(span.size(), whole.size()))));
    out.Name = CleanName(identifier);
    const Text word = GetSoloWord(rest, true, out.Name);
    Text header;
    if (word == U"on" || word == U"for") {
      header = Text(TrimWhite(TextView(rest).substr(std::min(word.size(), rest.size()))));
      SplitAtBody(header, text, out);
      out.TableName = IdentifierAt(header, out.Name);
    } else {
      header = whole;
      SplitAtBody(header, text, out);
      const RegExpMatches found = ExecutePattern(kTablePattern, header, false);
      if (!found.empty()) {
        const RegExpMatch& match = found.front();
        out.TableName = IdentifierAt(TextView(header).substr(match.FirstIndex + match.Length), out.Name);
      } else {
        WriteLog(T("Potential loss of syncronization in trigger processing on trigger [") + out.Name +
                     T("] in file [") + Text(fileName) + T("].  Item found: ") + word,
                 0);
      }
    }
    out.TriggerType = TimingOf(header);
    out.Encrypted = TestPattern(kEncryptionPattern, header);
    ReadEvents(header, out);
  } catch (...) {
    RaiseForTrigger("GetTriggerDetails", out.Name);
  }
  return out;
}

namespace {

class TriggerReader {
 public:
  // The override marker holds for every trigger of the batch: it is read
  // once, not once per trigger.
  TriggerReader(const ParseContext& ctx, TextView batch, TextView comments)
      : ctx_(ctx),
        source_(batch),
        comments_(comments),
        dialect_(EngineDialect()),
        override_(OverrideMarker(batch, ctx.Setting().ForceOverride)) {}

  // text: what follows the statement's keywords, up to the next trigger
  // statement of the batch; source: what the trigger shows as its source.
  void Read(TextView keywords, Text text, TextView source) {
    source_ = source;
    ctx_.StartObject();
    const TriggerHeader header = GetTriggerDetails(text, ctx_.CurrentFileName());
    const Text& name = header.Name;
    *ctx_.CurrentObjectName = name;
    if (name.empty()) return;
    if (IsTempObject(name, kLabel) != kLocalityPermanent && !ctx_.Setting().IncludeTemps) return;
    ctx_.Sink().CurrentTrigger(name);
    LetHostRunOrStop();
    if (dialect_ == kDialectSqlAnywhere) {
      size_t start = 0;
      size_t end = 0;
      if (LocateConditionalBlock(text, start, end, name)) text = text.substr(start, end - start);
    }
    // Read before the analysis merges the body's literals.
    const ErrorDetailsPtr raised = ReadRaisedErrors(ctx_, name, text);
    Analyse(text);
    if (header.HasBody) {
      Store(header, Contains(keywords, U"alter"), text, raised);
    } else {
      Amend(header);
    }
  }

 private:
  void Analyse(Text& text) {
    const Text analysisText = IsDynamicExec(text) ? text : EmptyStringLiterals(text);
    *ctx_.CurrentOverride = override_;
    if (*ctx_.CurrentOverride) CheckOverrideNature(ctx_, comments_);
    WriteLog(T("Processing trigger [") + *ctx_.CurrentObjectName + T("] located in file [") +
                 ctx_.CurrentFileName() + T("]."),
             4);
    if (*ctx_.CurrentOverride) return;
    CheckNature(ctx_, analysisText);
    text = AdjustInsertSelect(ctx_, ConcatenateStrings(ctx_, text));
    const WorkingFlags& flags = ctx_.Flags;
    if ((*flags.UsesExecuteSQL || *flags.DynamicContent) && !(*flags.ChangesData && *flags.UsesTempTables)) {
      CheckModifiesData(ctx_, text);
    }
    (*ctx_.CurrentResultSets)->RemoveAll();
    CheckResultSets(ctx_, text);
    CheckDeletes(ctx_, text);
    CheckInserts(ctx_, text);
    CheckUpdates(ctx_, text);
    CheckFunctions(ctx_, text);
  }

  bool SourceShown(bool encrypted) const {
    const GeneratorSettings& settings = ctx_.Setting();
    return settings.IncludeSource && !(settings.HideEncryptedSource && encrypted);
  }

  // An ALTER whose header names no table, timing or events keeps what the
  // trigger it replaces said (Firebird's ALTER TRIGGER t ACTIVE AS ...).
  static void KeepReplaced(TriggerHeader& header, const TriggerDetail* replaced) {
    if (!replaced) return;
    if (header.TableName.empty()) header.TableName = replaced->TableName;
    if (header.TriggerType == kTriggerNotFound) header.TriggerType = replaced->TriggerType;
    if (!header.NamesEvents()) {
      header.Delete = replaced->Delete;
      header.Insert = replaced->Insert;
      header.Update = replaced->Update;
    }
  }

  void Store(TriggerHeader header, bool isAlter, const Text& text, const ErrorDetailsPtr& raised) {
    TriggerDetails& triggers = *EnsureCreated(*ctx_.DocumentedTriggers);
    if (isAlter) KeepReplaced(header, triggers.Find(header.Name).get());
    const Text& name = header.Name;
    TriggerDetailPtr trigger = triggers.Add(name, {});
    const Text pageKey = trigger->IndexKeyString();
    EnsureCreated(*ctx_.ObjectIndex)->Add(name, {}, pageKey)->ObjectType = kTypeTrigger;
    StoreWorkingState(ctx_, trigger);
    trigger->Delete = header.Delete;
    trigger->Insert = header.Insert;
    trigger->Update = header.Update;
    trigger->TriggerType = header.TriggerType;
    trigger->TableName = header.TableName;
    trigger->AddHelp(comments_);
    trigger->PageHeader = GetPageHeaderHelp(ctx_, comments_, trigger->PageHeader);
    MergeResultSetSources(*trigger);
    if (raised) trigger->RaiseErrors() = raised;
    if (SourceShown(header.Encrypted)) trigger->Source = Text(source_);
    trigger->Encrypted = header.Encrypted;
    StoreOwnedObjects(*trigger, text, pageKey);
    trigger->SourceFilename = ctx_.CurrentFile();
    AddAppliesToHelp(ctx_, comments_, name, kTypeTrigger, trigger->IconIndex, pageKey);
  }

  // A trigger keeps no result sets: what its SELECTs read joins its data
  // sources. The pseudo tables go after that, so a SELECT FROM INSERTED
  // does not bring them back, whatever their letter case.
  void MergeResultSetSources(TriggerDetail& trigger) {
    LinkDetails& sources = **ctx_.CurrentDataSources;
    for (const ResultSetPtr& set : (*ctx_.CurrentResultSets)->Members()) set->AddDataSourcesTo(sources);
    RemovePseudoTables(sources);
    RemovePseudoTables(**ctx_.CurrentDataModifications);
    trigger.DataModifications() = *ctx_.CurrentDataModifications;
    trigger.DataSources() = *ctx_.CurrentDataSources;
  }

  static void RemovePseudoTables(LinkDetails& list) {
    std::vector<LinkDetailPtr> pseudo;
    for (const LinkDetailPtr& link : list) {
      const Text lowered = LowerAscii(link->ObjectName);
      if (lowered == U"inserted" || lowered == U"deleted") pseudo.push_back(link);
    }
    for (const LinkDetailPtr& link : pseudo) list.RemoveMember(*link);
  }

  void StoreOwnedObjects(TriggerDetail& trigger, const Text& text, const Text& pageKey) {
    const GeneratorSettings& settings = ctx_.Setting();
    const bool overridden = *ctx_.CurrentOverride;
    if (settings.IncludeTemps && settings.ParseTables && !overridden) {
      TableDetailsPtr tables = ReadTemporaryTables(ctx_, text, trigger.Source.text(), comments_, pageKey);
      if (tables && tables->Count() > 0) {
        trigger.UsesTempTables = true;
        trigger.TableDetails() = tables;
      }
    }
    if (dialect_ == kDialectSqlServer2005 || (dialect_ == kDialectSqlAnywhere && !overridden)) {
      if (ViewDetailsPtr ctes = ProcessCTE(ctx_, text, trigger.Source.text(), comments_, pageKey)) {
        trigger.CTEDetails() = ctes;
      }
    }
  }

  // A statement without a body (ALTER TRIGGER t INACTIVE) changes only what
  // its header names on a trigger already known; an unknown one is not kept.
  void Amend(const TriggerHeader& header) {
    TriggerDetailPtr trigger = EnsureCreated(*ctx_.DocumentedTriggers)->Find(header.Name);
    if (!trigger) return;
    if (header.NamesEvents()) {
      trigger->Delete = header.Delete;
      trigger->Insert = header.Insert;
      trigger->Update = header.Update;
    }
    if (header.TriggerType != kTriggerNotFound) trigger->TriggerType = header.TriggerType;
    trigger->AddHelp(comments_);
    if (SourceShown(header.Encrypted)) trigger->Source += Text(kCrLf) + Text(source_);
    AddAppliesToHelp(ctx_, comments_, header.Name, kTypeTrigger, trigger->IconIndex, trigger->IndexKeyString());
  }

  const ParseContext& ctx_;
  TextView source_;
  TextView comments_;
  int32_t dialect_;
  bool override_;
};

}  // namespace

void ProcessTrigger(const ParseContext& ctx, Text& code, TextView source, TextView comments) {
  try {
    const bool every = EngineDialect() == kDialectSqlAnywhere;
    const RegExpMatches matches = ExecutePattern(kStatementPattern, code, every);
    TriggerReader reader(ctx, source, comments);
    const std::vector<TextView> sources = SourcesOfDefinitions(source, kStatementPattern, matches.size());
    for (size_t i = 0; i < matches.size(); ++i) {
      LetHostRunOrStop();
      const size_t from = std::min(code.size(), size_t(matches[i].FirstIndex + matches[i].Length));
      // A trigger's text ends where the next trigger statement begins.
      const size_t to = i + 1 < matches.size() ? std::max(from, size_t(matches[i + 1].FirstIndex)) : code.size();
      reader.Read(matches[i].Value, code.substr(from, to - from), sources[i]);
    }
  } catch (...) {
    RaiseForTrigger("ProcessTrigger", *ctx.CurrentObjectName);
  }
}

}  // namespace fendrake

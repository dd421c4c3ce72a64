#include "engine/run/pages/ListWriters.h"

#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/model/ErrorDetails.h"
#include "engine/model/FunctionDetails.h"
#include "engine/model/IndexDetails.h"
#include "engine/model/ReportDetails.h"
#include "engine/model/Roles.h"
#include "engine/model/SynonymDetails.h"
#include "engine/model/TableDetails.h"
#include "engine/model/TriggerDetails.h"
#include "engine/model/UDTDetails.h"
#include "engine/model/ViewDetails.h"
#include "engine/run/pages/FunctionPage.h"
#include "engine/run/pages/IndexPage.h"
#include "engine/run/pages/MessagePage.h"
#include "engine/run/pages/ProcedurePage.h"
#include "engine/run/pages/ReportPage.h"
#include "engine/run/pages/RolePage.h"
#include "engine/run/pages/SynonymPage.h"
#include "engine/run/pages/TablePage.h"
#include "engine/run/pages/TriggerPage.h"
#include "engine/run/pages/TypePage.h"
#include "engine/run/pages/ViewPage.h"
#include "engine/run/RunContext.h"
#include "engine/run/output/QueuedPages.h"
#include "engine/run/source/SourceFileProcessing.h"
#include "engine/run/pages/SourcePage.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"
#include "platform/HostHook.h"

namespace fendrake {
namespace {

using platform::LetHostRun;
using platform::T;

using Announcement = void (HTMLGeneratorEvents::*)(const Text&);

// How one writer differs from the common loop.
struct ListWriterSpec {
  std::string_view WriterName;
  Announcement Announce = nullptr;  // none for system messages
  bool SetsObjectName = true;
  bool HasOverride = true;
  bool ShowsProgress = true;  // ShowFileProgress(true) before the first page
  Text Section;               // the section text of the source page
  // Later pages read the kind's lists (an index page shows the columns of
  // the view it indexes), so a written page keeps them.
  bool ListsReadLater = false;
  // The XML document shows the kind among its objects.
  bool InXMLDocument = true;
};

void SetCurrentObject(RunContext& run, const ListWriterSpec& spec, const DocumentedObject& object) {
  if (spec.SetsObjectName) run.State.CurrentObjectName = object.Name;
  run.FileName = object.SourceFilename;
  run.State.CurrentOverride = spec.HasOverride && object.Override;
}

Text CaughtDescription() { return CurrentFailure().Description; }

// One failing page or source page is recorded and the list goes on; so is
// one that failed later on the writer thread, in its place (the failures of
// the pages before it are recorded first). The list's settings and the
// object's name outlive the list's queue.
template <class Body>
void RecordingFailure(RunContext& run, const ListWriterSpec& spec, const Text& name, Body&& body) {
  try {
    const FailureRoute::Stop root(run.PageFailures, FailureRoute::Kind::Root, [&run, &spec, &name] {
      RecordFailedPage(run, spec.Section, name, CaughtDescription());
    });
    body();
  } catch (...) {
    const Text description = CaughtDescription();
    if (run.PageQueue) run.PageQueue->Settle();
    RecordFailedPage(run, spec.Section, name, description);
  }
}

// A written object's part of the XML document is written with its pages,
// and the object then lets go of what only its pages and its part show.
// It keeps that only for a document that follows when its part could not
// be written now.
template <class Collection, class MemberPtr>
WrittenSource KeepXMLPart(RunContext& run, const ListWriterSpec& spec, const Collection& list,
                          const MemberPtr& member) {
  if (!spec.InXMLDocument || !run.Settings.XMLDocumentFollows) return WrittenSource::Released;
  const auto writeElement = [&](const platform::XmlNode& parent) { list.MemberAsXML(*member, parent); };
  if (run.XMLParts && run.XMLParts->Keep(member, writeElement)) return WrittenSource::Released;
  return WrittenSource::KeptForXML;
}

// What a written object lets go of, once its part of the XML document is
// kept when one follows.
template <class Collection, class MemberPtr>
void SettleWrittenMember(RunContext& run, const ListWriterSpec& spec, const Collection& list, const MemberPtr& member) {
  const WrittenSource fate = KeepXMLPart(run, spec, list, member);
  if constexpr (std::is_base_of_v<CodeObject, std::decay_t<decltype(*member)>>) {
    member->ReleaseEmptyLists();
    member->SettleWrittenSources(fate);
    if (fate == WrittenSource::Released && !spec.ListsReadLater) member->ReleaseOwnPageLists();
  } else {
    member->SettleXMLSource(fate);
  }
}

// One object's pages and what it then lets go of. Its part of the XML
// document shows its source only when its source page was written: with
// the pages on the writer thread, the part waits for them.
template <class Collection, class MemberPtr, class PageFn, class SourceFn>
void WriteMember(RunContext& run, const ListWriterSpec& spec, const Collection& list, const MemberPtr& member,
                 PageFn& writePage, SourceFn& writeSource) {
  if (spec.Announce) {
    (run.Events().*spec.Announce)(member->Name);
    LetHostRunOrStop();
  }
  SetCurrentObject(run, spec, *member);
  const Text pageName = member->HTMLFileName();
  RecordingFailure(run, spec, member->Name, [&] { writePage(*member, pageName); });
  RecordingFailure(run, spec, member->Name, [&] { writeSource(*member); });
  if (run.PageQueue && spec.InXMLDocument && run.Settings.XMLDocumentFollows) {
    run.PageQueue->Then([&run, &spec, &list, member] { SettleWrittenMember(run, spec, list, member); });
  } else {
    SettleWrittenMember(run, spec, list, member);
  }
}

// The common loop. writePage(member, pageName) builds the page;
// writeSource(member) writes the source page when the kind's condition holds.
// The pages go to their files on the list's writer thread (QueuedPages).
template <class Collection, class PageFn, class SourceFn>
void WriteObjectList(HTMLGenerator& generator, const ListWriterSpec& spec, const Collection& list, int32_t start,
                     int32_t total, PageFn&& writePage, SourceFn&& writeSource) {
  Guarded("HTMLGenerator", spec.WriterName, [&] {
    RunContext& run = generator.Context();
    HTMLGeneratorEvents& events = run.Events();
    const auto members = list.Members();
    if (spec.ShowsProgress && !members.empty()) events.ShowFileProgress(true);
    QueuedPages queued(run);
    try {
      for (const auto& member : members) {
        WriteMember(run, spec, list, member, writePage, writeSource);
        ++start;
        events.FilePercentage(PercentDone(start, total));
        LetHostRunOrStop();
      }
    } catch (...) {
      // A stop or the end of memory: the pages before it are written and
      // reported as they would have been at once.
      queued.Settle();
      throw;
    }
    queued.Settle();
    events.ShowFileProgress(false);
  });
}

// The source pages are filed under the section's key, which the layout's
// groups are keyed by, whatever display text the layout gives the section.
constexpr size_t kProcedureSection = 0;
constexpr size_t kGenericSection = 1;
Text SectionKey(size_t section) { return T(kStandardSectionKeys[section]); }

bool SourceWanted(const RunContext& run) { return run.Settings.IncludeSource; }

// Encrypted source is shown only when the project does not hide it.
bool VisibleSourceWanted(const RunContext& run, bool encrypted) {
  return SourceWanted(run) && (!encrypted || !run.Settings.HideEncryptedSource);
}

// The catch block of a source page that waits for the writer thread: when
// it fails, the object gets its source back, kept until then, as when the
// page fails at once. Its part of the XML document shows the source all the
// same: the document holds what the run read, whatever became of a page.
struct KeptSource {
  DocumentedObject* Object;
  Text Source;
};

FailureRoute::Handler SourcePageFailure(const std::shared_ptr<KeptSource>& kept) {
  return [kept] {
    if (!kept->Source.empty()) kept->Object->Source = kept->Source;
    throw;
  };
}

// The source page of an object; its HTML becomes the object's XMLSource,
// also when the page fails.
void WriteObjectSource(HTMLGenerator& generator, DocumentedObject& object, const Text& section,
                       const Attributes* execs, bool emptySource) {
  SourcePageRequest request;
  request.Name = object.Name;
  request.PageName = object.HTMLFileName();
  request.PageHeader = object.PageHeader;
  request.ObjectType = object.ObjectType;
  request.SectionText = section;
  request.PageKey = object.IndexKeyString();
  request.IconIndex = object.IconIndex;
  request.Execs = execs;
  request.Source = object.Source.Take();
  request.EMSource = object.EMSource.Take();
  const auto kept = std::make_shared<KeptSource>(KeptSource{&object, {}});
  const FailureRoute::Stop stop(generator.Context().PageFailures, FailureRoute::Kind::Pass, SourcePageFailure(kept));
  try {
    object.XMLSource = WriteSharedSourceCode(generator, request);
  } catch (...) {
    // The source goes back to the object when its page fails.
    object.XMLSource = std::move(request.Html);
    object.Source = std::move(request.Source);
    object.EMSource = std::move(request.EMSource);
    throw;
  }
  if (emptySource) kept->Source = std::move(request.Source);
  object.Source = emptySource ? Text() : std::move(request.Source);
  object.EMSource = std::move(request.EMSource);
}

// A report's data sets get their source HTML without a page of their own.
void WriteQuerySources(HTMLGenerator& generator, ReportDetail& report) {
  for (const ReportQueryDetailPtr& query : report) {
    SourcePageRequest request;
    request.Source = query->Source;
    request.EMSource = query->EMSource;
    request.ObjectType = query->ObjectType;
    query->XMLSource = WriteSourceCode(generator, request);
    query->Source.clear();
  }
}

}  // namespace

void ResetFailedPages(RunContext& run) {
  auto failed = std::make_shared<Attributes>();
  failed->SetTrimString(false);
  failed->SetCaseSensitive(run.CaseSensitive);
  run.FailedOutputObjects = std::move(failed);
}

void RecordFailedPage(RunContext& run, const Text& section, const Text& name, const Text& description) {
  if (!run.FailedOutputObjects) ResetFailedPages(run);
  run.FailedOutputObjects->Add(name + T(" (") + section + T(")"), description);
}

IndexedObject FindIndexedObject(const RunContext& run, const IndexDetail& index) {
  const ObjectCollections& current = run.Model.Current;
  if (TableDetailPtr table = current.DocumentedTables->Find(index.TableName, true)) return {table, nullptr};
  return {nullptr, current.DocumentedViews->Find(index.TableName, true)};
}

void LinkTablePageReferences(RunContext& run) {
  const ObjectCollections& current = run.Model.Current;
  const TableDetails& tables = *current.DocumentedTables;
  for (const IndexDetailPtr& index : *current.DocumentedIndices) {
    if (TableDetailPtr table = tables.Find(index->TableName, true)) {
      table->Indicies()->Add(index->Name, index->Description, index->IndexKeyString());
    }
    LetHostRun();
  }
  for (const TriggerDetailPtr& trigger : *current.DocumentedTriggers) {
    if (TableDetailPtr table = tables.Find(trigger->TableName, true)) {
      table->Triggers()->Add(trigger->Name, trigger->Description, trigger->IndexKeyString());
    }
    LetHostRun();
  }
  for (const TableDetailPtr& table : tables.Members()) {
    for (const ConstraintPtr& constraint : *table->Constraints()) {
      if (constraint->ConstraintType != kConstraintForeignKey || constraint->ReferencedTable.empty()) continue;
      if (TableDetailPtr referenced = tables.Find(constraint->ReferencedTable, true)) {
        referenced->ReferingTable()->Add(table->Name, table->Description, table->IndexKeyString());
      }
      LetHostRun();
    }
  }
}

void LinkViewPageReferences(RunContext& run) {
  const ObjectCollections& current = run.Model.Current;
  const ViewDetails& views = *current.DocumentedViews;
  for (const IndexDetailPtr& index : *current.DocumentedIndices) {
    if (ViewDetailPtr view = views.Find(index->TableName, true)) {
      view->Indicies()->Add(index->Name, index->Description, index->IndexKeyString());
    }
    LetHostRun();
  }
  for (const TriggerDetailPtr& trigger : *current.DocumentedTriggers) {
    if (ViewDetailPtr view = views.Find(trigger->TableName, true)) {
      view->Triggers()->Add(trigger->Name, trigger->Description, trigger->IndexKeyString());
    }
    LetHostRun();
  }
}

void WriteTriggers(HTMLGenerator& generator, int32_t start, int32_t total) {
  RunContext& run = generator.Context();
  const ListWriterSpec spec{"WriteTriggers", &HTMLGeneratorEvents::WritingTrigger, true, true, true, T("Triggers")};
  WriteObjectList(
      generator, spec, *run.Model.Current.DocumentedTriggers, start, total,
      [&](TriggerDetail& trigger, const Text& pageName) {
        WriteTriggerHTML(generator, trigger.Name, pageName, run.State.CurrentOverride, trigger);
      },
      [&](TriggerDetail& trigger) {
        if (!VisibleSourceWanted(run, trigger.Encrypted)) return;
        WriteObjectSource(generator, trigger, spec.Section, trigger.Execs().get(), false);
      });
}

void WriteProcs(HTMLGenerator& generator, int32_t start, int32_t total) {
  RunContext& run = generator.Context();
  const ListWriterSpec spec{"WriteProcs", &HTMLGeneratorEvents::WritingProc, true, true, true,
                            SectionKey(kProcedureSection)};
  WriteObjectList(
      generator, spec, *run.Model.Current.DocumentedProcedures, start, total,
      [&](ProcDetail& proc, const Text& pageName) {
        WriteProcHTML(generator, proc.Name, pageName, run.State.CurrentOverride, proc);
      },
      [&](ProcDetail& proc) {
        if (!VisibleSourceWanted(run, proc.Encrypted)) return;
        WriteObjectSource(generator, proc, spec.Section, proc.Execs().get(), true);
      });
}

void WriteViews(HTMLGenerator& generator, int32_t start, int32_t total) {
  RunContext& run = generator.Context();
  const ListWriterSpec spec{"WriteViews", &HTMLGeneratorEvents::WritingView, true, true, true, T("Views"), true};
  Guarded("HTMLGenerator", spec.WriterName, [&] { LinkViewPageReferences(run); });
  WriteObjectList(
      generator, spec, *run.Model.Current.DocumentedViews, start, total,
      [&](ViewDetail& view, const Text& pageName) {
        WriteViewHTML(generator, view.Name, pageName, run.State.CurrentOverride, view, true);
      },
      [&](ViewDetail& view) {
        if (!VisibleSourceWanted(run, view.Encrypted)) return;
        WriteObjectSource(generator, view, spec.Section, view.Execs().get(), true);
      });
}

void WriteIndicies(HTMLGenerator& generator, int32_t start, int32_t total) {
  RunContext& run = generator.Context();
  const ListWriterSpec spec{"WriteIndicies", &HTMLGeneratorEvents::WritingIndex, true, true, true, T("Indices")};
  WriteObjectList(
      generator, spec, *run.Model.Current.DocumentedIndices, start, total,
      [&](IndexDetail& index, const Text& pageName) {
        // The index page is built against the object it indexes.
        const IndexedObject indexed = FindIndexedObject(run, index);
        WriteIndexHTML(generator, index.Name, pageName, run.State.CurrentOverride, index, indexed.Table.get(),
                       indexed.View.get());
      },
      [&](IndexDetail& index) {
        if (SourceWanted(run)) WriteObjectSource(generator, index, spec.Section, nullptr, false);
      });
}

void WriteTables(HTMLGenerator& generator, int32_t start, int32_t total) {
  RunContext& run = generator.Context();
  const ListWriterSpec spec{"WriteTables", &HTMLGeneratorEvents::WritingTable, true, true, true, T("Tables")};
  const TableDetails& tables = *run.Model.Current.DocumentedTables;
  if (tables.Count() > 0) Guarded("HTMLGenerator", spec.WriterName, [&] { LinkTablePageReferences(run); });
  WriteObjectList(
      generator, spec, tables, start, total,
      [&](TableDetail& table, const Text& pageName) {
        WriteTableHTML(generator, table.Name, pageName, run.State.CurrentOverride, table, true);
      },
      [&](TableDetail& table) {
        if (SourceWanted(run)) WriteObjectSource(generator, table, spec.Section, nullptr, false);
      });
}

void WriteFunctions(HTMLGenerator& generator, int32_t start, int32_t total) {
  RunContext& run = generator.Context();
  const ListWriterSpec spec{"WriteFunctions", &HTMLGeneratorEvents::WritingFunction, false, true, true,
                            T("Functions")};
  WriteObjectList(
      generator, spec, *run.Model.Current.DocumentedFunctions, start, total,
      [&](FunctionDetail& function, const Text& pageName) {
        WriteFunctionHTML(generator, function.Name, pageName, run.State.CurrentOverride, function);
      },
      [&](FunctionDetail& function) {
        if (!VisibleSourceWanted(run, function.Encrypted)) return;
        WriteObjectSource(generator, function, spec.Section, function.Execs().get(), false);
      });
}

void WriteUDTs(HTMLGenerator& generator, int32_t start, int32_t total) {
  RunContext& run = generator.Context();
  const ListWriterSpec spec{"WriteUDTs", &HTMLGeneratorEvents::WritingUDT, true, true, true,
                            T("User defined types")};
  WriteObjectList(
      generator, spec, run.Engine->UDTs(), start, total,
      [&](UDTDetail& type, const Text& pageName) {
        WriteUDTHTML(generator, type.Name, pageName, run.State.CurrentOverride, type);
      },
      [&](UDTDetail& type) {
        if (SourceWanted(run)) WriteObjectSource(generator, type, spec.Section, nullptr, false);
      });
}

void WriteGenerics(HTMLGenerator& generator, int32_t start, int32_t total) {
  RunContext& run = generator.Context();
  const ListWriterSpec spec{"WriteGenerics", &HTMLGeneratorEvents::WritingGeneric, true, true, true,
                            SectionKey(kGenericSection)};
  WriteObjectList(
      generator, spec, *run.Model.Current.DocumentedGenerics, start, total,
      [&](ProcDetail& batch, const Text& pageName) {
        WriteProcHTML(generator, batch.Name, pageName, run.State.CurrentOverride, batch);
      },
      [&](ProcDetail& batch) {
        if (SourceWanted(run)) WriteObjectSource(generator, batch, spec.Section, batch.Execs().get(), false);
      });
}

void WriteRoles(HTMLGenerator& generator, int32_t start, int32_t total) {
  RunContext& run = generator.Context();
  const ListWriterSpec spec{"WriteRoles", &HTMLGeneratorEvents::WritingRole, true, false, true, T("Roles")};
  WriteObjectList(
      generator, spec, *run.Model.Current.Roles, start, total,
      [&](Role& role, const Text& pageName) { WriteRoleHTML(generator, role.Name, pageName, false, role); },
      [&](Role& role) {
        if (SourceWanted(run)) WriteObjectSource(generator, role, spec.Section, nullptr, false);
      });
}

void WriteSynonyms(HTMLGenerator& generator, int32_t start, int32_t total) {
  RunContext& run = generator.Context();
  const ListWriterSpec spec{"WriteSynonyms", &HTMLGeneratorEvents::WritingSynonym, false, true, true,
                            T("Synonyms")};
  WriteObjectList(
      generator, spec, *run.Model.Current.DocumentedSynonyms, start, total,
      [&](SynonymDetail& synonym, const Text& pageName) {
        WriteSynonymHTML(generator, synonym.Name, pageName, run.State.CurrentOverride, synonym);
      },
      [&](SynonymDetail& synonym) {
        if (SourceWanted(run)) WriteObjectSource(generator, synonym, spec.Section, nullptr, false);
      });
}

void WriteSystemMessages(HTMLGenerator& generator, int32_t start, int32_t total) {
  RunContext& run = generator.Context();
  const ListWriterSpec spec{"WriteSystemMessages", nullptr, true, false, false, T("Messages"), false, false};
  const ErrorDetails& messages = *run.Model.SystemMessages;
  // The source of a message is the call that adds it.
  Attributes execs;
  if (messages.Count() > 0) execs.Add(T("sp_addmessage"), T(" "));
  WriteObjectList(
      generator, spec, messages, start, total,
      [&](ErrorDetail& message, const Text& pageName) {
        WriteMessageHTML(generator, message.Name, pageName, false, message);
      },
      [&](ErrorDetail& message) {
        if (SourceWanted(run)) WriteObjectSource(generator, message, spec.Section, &execs, false);
      });
}

void WriteRDLReports(HTMLGenerator& generator, int32_t start, int32_t total) {
  RunContext& run = generator.Context();
  const ListWriterSpec spec{"WriteRDLReports", &HTMLGeneratorEvents::WritingReport, true, false, true,
                            T("Reporting Services reports")};
  WriteObjectList(
      generator, spec, *run.Model.Current.ReportDetails, start, total,
      [&](ReportDetail& report, const Text& pageName) {
        WriteRDLReportHTML(generator, report.Name, pageName, false, report);
      },
      [&](ReportDetail& report) {
        if (!SourceWanted(run)) return;
        WriteObjectSource(generator, report, spec.Section, nullptr, true);
        WriteQuerySources(generator, report);
      });
}

}  // namespace fendrake

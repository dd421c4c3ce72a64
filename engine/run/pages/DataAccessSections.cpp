#include "engine/run/pages/DataAccessSections.h"

#include <functional>
#include <utility>

#include "engine/model/CodeObject.h"
#include "engine/model/LinkDetails.h"
#include "engine/model/TableDetails.h"
#include "engine/model/ViewDetails.h"
#include "engine/run/linking/ObjectLookups.h"
#include "engine/run/RunContext.h"
#include "engine/run/pages/SourcePage.h"
#include "engine/run/pages/TablePage.h"
#include "engine/run/pages/ViewPage.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"
#include "fendrake/HTMLGenerator.h"

namespace fendrake {

using platform::T;
using platform::Text;
using platform::TextView;

namespace {

// One list of the section: its column caption, then one row per linked
// table or view with its link and description.
void AppendAccessList(HTMLGenerator& generator, Text& output, LinkDetails& links, const Text& caption,
                      TextView ownerContext, const TableDetails* ownTables, const ViewDetails* ownViews) {
  vossary::Link& link = generator.Context().Engine->Formatter().Link();
  links.SortByKey(1);
  output += link.Header(caption, false);
  for (const auto& entry : links) {
    link.Row(GetTableViewHyperLink(generator, entry->ObjectName, ownerContext, ownTables, ownViews),
             GetTableViewDescription(generator, entry->ObjectName, ownerContext), output);
  }
  output += link.Footer();
}

// How the local objects of one kind are written.
void WriteLocalTablePage(HTMLGenerator& generator, const Text& displayName, DocumentedObject& object);
void WriteLocalCTEPage(HTMLGenerator& generator, const Text& displayName, DocumentedObject& object);

struct LocalKind {
  const char* Procedure;    // for error texts
  const char* SectionText;  // of the source page
  void (HTMLGeneratorEvents::*Writing)(const Text&);
  void (*WritePage)(HTMLGenerator&, const Text&, DocumentedObject&);
  // The object's source serves its pages only (a CTE's), even one of its own.
  bool DropsSourceAfterPages;
};

constexpr LocalKind kLocalTables{"WriteLocalTableDetails", "Tables", &HTMLGeneratorEvents::WritingTable,
                                 &WriteLocalTablePage, false};
constexpr LocalKind kLocalCTEs{"WriteLocalCTEDetails", "Views", &HTMLGeneratorEvents::WritingView,
                               &WriteLocalCTEPage, true};

void RecordFailedPage(RunContext& run, const Text& displayName) {
  const CaughtFailure failure = CurrentFailure();
  EnsureCreated(run.FailedOutputObjects)->Add(displayName, failure.Description);
}

// A local table's page; it enters the contents only when the run files
// local objects there.
void WriteLocalTablePage(HTMLGenerator& generator, const Text& displayName, DocumentedObject& object) {
  RunContext& run = generator.Context();
  WriteTableHTML(generator, displayName, object.HTMLFileName(), run.State.CurrentOverride,
                 static_cast<TableDetail&>(object), run.Settings.IncludeTempObjectsInToC);
}

// A CTE's page, filed in the contents like a local table's.
void WriteLocalCTEPage(HTMLGenerator& generator, const Text& displayName, DocumentedObject& object) {
  RunContext& run = generator.Context();
  WriteViewHTML(generator, displayName, object.HTMLFileName(), run.State.CurrentOverride,
                static_cast<ViewDetail&>(object), run.Settings.IncludeTempObjectsInToC);
}

void WriteLocalPage(HTMLGenerator& generator, const LocalKind& kind, const Text& displayName,
                    DocumentedObject& object) {
  try {
    kind.WritePage(generator, displayName, object);
  } catch (...) {
    RecordFailedPage(generator.Context(), displayName);
  }
}

SourcePageRequest LocalSourceRequest(const LocalKind& kind, const Text& displayName, DocumentedObject& object) {
  SourcePageRequest request;
  request.Name = displayName;
  request.PageName = object.HTMLFileName();
  request.PageHeader = object.PageHeader;
  request.ObjectType = object.ObjectType;
  request.SectionText = T(kind.SectionText);
  request.PageKey = object.IndexKeyString();
  request.IconIndex = object.IconIndex;
  return request;
}

// A local object that shows no more than its owner's source, which the
// owner's source page shows: its source page leads there, and its part of
// the XML document leaves the source to the owner's element around it.
bool WriteSourceOfOwner(HTMLGenerator& generator, const LocalKind& kind, const Text& displayName,
                        DocumentedObject& object) {
  SharedSourceHome* home = generator.Context().SourceHome.get();
  if (!home || !object.Source.empty() || !object.EMSource.empty() || !home->Shows(object.OwnerSource)) return false;
  object.XMLSource = {};
  try {
    WriteSharedSourcePage(generator, LocalSourceRequest(kind, displayName, object), home->LinkTo(object.Name),
                          home->OwnerName());
  } catch (...) {
    // Logged; the owner's page and the next local object go on (not after
    // a stop).
    RethrowIfAnalysisStopped();
  }
  return true;
}

// The local objects of one owner carry the owner's source, which the run's
// source memo colours once for all of them. One that shares the owner's
// source reads it where it is.
void WriteLocalSource(HTMLGenerator& generator, const LocalKind& kind, const Text& displayName,
                      DocumentedObject& object, const Attributes* ownerExecs) {
  if (!object.HasSource() || !generator.Settings().IncludeSource) return;
  if (WriteSourceOfOwner(generator, kind, displayName, object)) return;
  SourcePageRequest request;
  try {
    request = LocalSourceRequest(kind, displayName, object);
    // The source goes into the request and back, never copied.
    request.Source = object.Source.Take();
    if (request.Source.empty()) request.SharedSource = object.OwnerSource;
    request.EMSource = object.EMSource.Take();
    request.OwnerExecs = ownerExecs;
    object.XMLSource = WriteSharedSourceCode(generator, request);
  } catch (...) {
    // WriteSourceCode has logged it; the owner's page and the next local
    // object go on. A stop is seen at the next object. The XML document
    // shows the source whatever became of the page.
    object.XMLSource = std::move(request.Html);
  }
  if (!request.Source.empty()) object.Source = std::move(request.Source);
  if (!request.EMSource.empty()) object.EMSource = std::move(request.EMSource);
}

// A run that shows no source of the owner shows none of its local objects
// either: they let go of the owner's source they share.
void DropSource(DocumentedObject& object) {
  object.Source.clear();
  object.OwnerSource.reset();
}

// Once the first page is under way, a failure of one local object no
// longer fails the owner: it is logged and the next object is written.
template <class Collection>
void WriteLocalObjects(HTMLGenerator& generator, Collection& objects, TextView ownerSuffix, bool clearSource,
                       const Attributes* ownerExecs, const LocalKind& kind,
                       const std::function<void(DocumentedObject&)>& prepare) {
  RunContext& run = generator.Context();
  bool started = false;
  for (const auto& object : objects.Members()) {
    Text displayName;
    try {
      (run.Events().*kind.Writing)(object->Name);
      LetHostRunOrStop();
      displayName = object->Name + Text(ownerSuffix);
      run.State.CurrentObjectName = displayName;
      run.FileName = object->SourceFilename;
      if (clearSource) DropSource(*object);
      prepare(*object);
    } catch (...) {
      if (!started) RaiseWithPrefix("HTMLGenerator", kind.Procedure);
      LogError(CurrentFailure().Number, CurrentFailure().Source,
               PrefixedDescription("HTMLGenerator", kind.Procedure, ErrorForm::Plain, CurrentFailure().Description));
      continue;
    }
    started = true;
    WriteLocalPage(generator, kind, displayName, *object);
    WriteLocalSource(generator, kind, displayName, *object, ownerExecs);
    if (kind.DropsSourceAfterPages) object->Source.clear();
    LetHostRun();
  }
}

// The home of the source an owner's local objects share, open while they
// are written. The local objects of its CTEs belong to the same home; the
// owner's source page, written after them, takes it.
class SourceHomeScope {
 public:
  SourceHomeScope(RunContext& run, const CodeObject& owner, TextView ownerName, bool clearSource) {
    if (run.SourceHome && run.SourceHome->Open()) return;
    run.SourceHome.reset();
    if (clearSource || owner.Source.empty()) return;
    home_ = std::make_shared<SharedSourceHome>(owner.Source, Text(ownerName), owner.HTMLFileName());
    run.SourceHome = home_;
  }
  SourceHomeScope(const SourceHomeScope&) = delete;
  SourceHomeScope& operator=(const SourceHomeScope&) = delete;
  ~SourceHomeScope() {
    if (home_) home_->Close();
  }

 private:
  std::shared_ptr<SharedSourceHome> home_;
};

}  // namespace

Text WriteDataSourceActivity(HTMLGenerator& generator, LinkDetails& modifications, LinkDetails& dataSources,
                             TextView ownerContext, TextView paginationClass, const TableDetails* ownTables,
                             const ViewDetails* ownViews) {
  return Guarded("HTMLGenerator", "WriteDataSourceActivity", [&] {
    Text output;
    if (modifications.Count() == 0 && dataSources.Count() == 0) return output;
    auto& formatter = generator.Context().Engine->Formatter();
    output = formatter.Link().Title(formatter.DataSourceActivity(), paginationClass);
    const bool modifies = modifications.Count() > 0;
    // A change to a local object is not linked to its page: only reads are.
    if (modifies) {
      AppendAccessList(generator, output, modifications, formatter.Modifications(), ownerContext, nullptr, nullptr);
    }
    if (dataSources.Count() > 0) {
      if (modifies) output += T(" <br/> ");
      AppendAccessList(generator, output, dataSources, formatter.Accesses(), ownerContext, ownTables, ownViews);
    }
    return output;
  });
}

Text OwnerSuffix(TextView usedInCaption, TextView ownerName) {
  return Text(usedInCaption) + T(" ") + Text(ownerName);
}

void WriteLocalTableDetails(HTMLGenerator& generator, TableDetails& tables, TextView ownerSuffix, bool clearSource,
                            const Attributes* ownerExecs) {
  WriteLocalObjects(generator, tables, ownerSuffix, clearSource, ownerExecs, kLocalTables, [](DocumentedObject&) {});
}

void WriteLocalCTEDetails(HTMLGenerator& generator, ViewDetails& expressions, TextView ownerSuffix,
                          bool clearSource, bool ownerEncrypted, const Attributes* ownerExecs) {
  WriteLocalObjects(generator, expressions, ownerSuffix, clearSource, ownerExecs, kLocalCTEs,
                    [ownerEncrypted](DocumentedObject& object) {
                      static_cast<ViewDetail&>(object).Encrypted = ownerEncrypted;
                    });
}

PageTiming OwnerPageTiming(const CodeObject& owner) {
  const TableDetailsPtr& tables = owner.TempTableDetailsIfAny();
  const ViewDetailsPtr& ctes = owner.CTEDetailsIfAny();
  const bool pagesFollow = (tables && tables->Count() > 0) || (ctes && ctes->Count() > 0);
  return pagesFollow ? PageTiming::AtOnce : PageTiming::MayWait;
}

void WriteOwnedObjectPages(HTMLGenerator& generator, CodeObject& owner, TextView usedInCaption, TextView ownerName) {
  // A local object's failure is logged or recorded where it happens: its
  // pages are written at once.
  const FailureRoute::Stop atOnce(generator.Context().PageFailures, FailureRoute::Kind::Barrier);
  const Text suffix = OwnerSuffix(usedInCaption, ownerName);
  const bool clearSource = !(generator.Settings().IncludeSource && !owner.Encrypted);
  const Attributes* execs = owner.ExecsIfAny().get();
  const SourceHomeScope home(generator.Context(), owner, ownerName, clearSource);
  WriteLocalTableDetails(generator, *owner.TempTableDetails(), suffix, clearSource, execs);
  WriteLocalCTEDetails(generator, *owner.CTEDetails(), suffix, clearSource, owner.Encrypted, execs);
}

}  // namespace fendrake

#include "engine/run/pages/ListWriters.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/model/ErrorDetails.h"
#include "engine/model/IndexDetails.h"
#include "engine/model/ReportDetails.h"
#include "engine/model/TableDetails.h"
#include "engine/model/TriggerDetails.h"
#include "engine/model/ViewDetails.h"
#include "engine/run/RunContext.h"
#include "engine/run/output/PageNames.h"
#include "engine/support/modErrorHandler.h"
#include "tests/engine/run/pages/PageWriterFixture.h"

namespace {

using namespace fendrake;
using platform::T;
namespace fs = std::filesystem;

class ListWritersTest : public PageWriterTest {
 protected:
  ListWritersTest() : PageWriterTest("list-pages") {}

  GeneratorSettings& Settings() { return generator_->Settings(); }
  ObjectCollections& Current() { return Run().Model.Current; }

  bool Written(const Text& page) const { return fs::exists(out_.Path() / platform::ToUtf8(page)); }
  // A folder where the page should go, so the page cannot be created.
  void Block(const Text& page) const { fs::create_directories(out_.Path() / platform::ToUtf8(page)); }

  std::vector<int> Percentages() const {
    std::vector<int> values;
    for (const RecordedEvent& event : sink_->Named("FilePercentage")) {
      values.push_back(std::stoi(platform::ToUtf8(event.Args.at(0))));
    }
    return values;
  }
  std::vector<Text> Shown() const {
    std::vector<Text> values;
    for (const RecordedEvent& event : sink_->Named("ShowFileProgress")) values.push_back(event.Args.at(0));
    return values;
  }
};

struct ProgressCase {
  int32_t Start;
  int32_t Total;
  int Procedures;
  int First;
  int Last;
};

TEST_F(ListWritersTest, ProgressIsRoundedHalfToEven) {
  const ProgressCase cases[] = {
      {40, 50, 10, 82, 100},
      {0, 8, 1, 12, 12},   // 12.5 goes to 12
      {2, 8, 1, 38, 38},   // 37.5 goes to 38
      {0, 3, 3, 33, 100},  // 33.3, 66.7, 100
  };
  for (const ProgressCase& c : cases) {
    SCOPED_TRACE(c.Start);
    Current().DocumentedProcedures->RemoveAll();
    sink_->Clear();
    for (int i = 0; i < c.Procedures; ++i) objects_->Proc("dbo.p" + std::to_string(i));
    WriteProcs(*generator_, c.Start, c.Total);
    const std::vector<int> values = Percentages();
    ASSERT_EQ(values.size(), static_cast<size_t>(c.Procedures));
    EXPECT_EQ(values.front(), c.First);
    EXPECT_EQ(values.back(), c.Last);
  }
}

TEST_F(ListWritersTest, EachObjectIsAnnouncedAndItsPageWritten) {
  ProcDetailPtr first = objects_->Proc("dbo.First");
  ProcDetailPtr second = objects_->Proc("dbo.Second");
  WriteProcs(*generator_, 0, 2);
  const auto announced = sink_->Named("WritingProc");
  ASSERT_EQ(announced.size(), 2u);
  EXPECT_EQ(announced[0].Args.at(0), T("dbo.First"));
  EXPECT_EQ(announced[1].Args.at(0), T("dbo.Second"));
  EXPECT_EQ(Shown(), (std::vector<Text>{T("True"), T("False")}));
  EXPECT_TRUE(Written(first->HTMLFileName()));
  EXPECT_TRUE(Written(second->HTMLFileName()));
  EXPECT_EQ(Run().State.CurrentObjectName, T("dbo.Second"));
}

TEST_F(ListWritersTest, AnEmptyCollectionOnlyHidesTheProgress) {
  for (auto writer : {WriteTriggers, WriteProcs, WriteViews, WriteIndicies, WriteTables, WriteFunctions, WriteUDTs,
                      WriteGenerics, WriteRoles, WriteSynonyms, WriteSystemMessages, WriteRDLReports}) {
    sink_->Clear();
    writer(*generator_, 0, 0);
    ASSERT_EQ(sink_->Events().size(), 1u);
    EXPECT_EQ(Shown(), std::vector<Text>{T("False")});
  }
}

TEST_F(ListWritersTest, AFailedPageIsRecordedAndTheNextOneStillWritten) {
  ProcDetailPtr broken = objects_->Proc("dbo.Broken");
  ProcDetailPtr fine = objects_->Proc("dbo.Fine");
  Block(broken->HTMLFileName());
  WriteProcs(*generator_, 0, 2);
  EXPECT_TRUE(Written(fine->HTMLFileName()));
  const Attributes& failed = *Run().FailedOutputObjects;
  ASSERT_EQ(failed.Count(), 1);
  EXPECT_EQ(failed.Items().front()->Key, T("dbo.Broken (Stored procedures)"));
  EXPECT_FALSE(failed.Items().front()->Value.empty());
  EXPECT_EQ(Percentages().back(), 100);
}

TEST_F(ListWritersTest, SameNamesOfDifferentKindsFailApart) {
  ProcDetailPtr proc = objects_->Proc("dbo.Same");
  ProcDetailPtr batch = objects_->Batch("dbo.Same");
  Block(proc->HTMLFileName());
  Block(batch->HTMLFileName());
  WriteProcs(*generator_, 0, 2);
  WriteProcs(*generator_, 0, 2);  // failing again keeps one entry
  WriteGenerics(*generator_, 1, 2);
  const Attributes& failed = *Run().FailedOutputObjects;
  ASSERT_EQ(failed.Count(), 2);
  EXPECT_TRUE(failed.Exists(T("dbo.Same (Stored procedures)")));
  EXPECT_TRUE(failed.Exists(T("dbo.Same (Generic batches)")));
}

TEST_F(ListWritersTest, AFailedSourcePageDoesNotEndTheWriter) {
  Settings().IncludeSource = true;
  ProcDetailPtr broken = objects_->Proc("dbo.Broken");
  ProcDetailPtr fine = objects_->Proc("dbo.Fine");
  broken->Source = T("CREATE PROCEDURE dbo.Broken AS SELECT 1");
  fine->Source = T("CREATE PROCEDURE dbo.Fine AS SELECT 2");
  Block(broken->HTMLFileName() + T("_src.html"));
  WriteProcs(*generator_, 0, 2);
  EXPECT_TRUE(Written(fine->HTMLFileName()));
  EXPECT_TRUE(Written(fine->HTMLFileName() + T("_src.html")));
  EXPECT_TRUE(Run().FailedOutputObjects->Exists(T("dbo.Broken (Stored procedures)")));
  EXPECT_TRUE(fine->Source.empty());
  EXPECT_FALSE(fine->XMLSource.empty());
}

// The source HTML waits for the XML document only when one follows and the
// objects' parts of it cannot be written with the pages (no scratch file
// here); the pages are the same either way. Without one, the object also lets go of
// what only its pages show (its temporary tables and result sets here) but
// still tells later pages that it returns rows.
TEST_F(ListWritersTest, SourceHtmlIsKeptOnlyForAnXmlDocument) {
  Settings().IncludeSource = true;
  for (const bool keep : {true, false}) {
    Settings().XMLDocumentFollows = keep;
    const std::string name = keep ? "dbo.Kept" : "dbo.Released";
    ProcDetailPtr proc = objects_->Proc(name.c_str());
    proc->Source = T("CREATE PROCEDURE " + name + " AS CREATE TABLE #work (a int) SELECT a FROM #work");
    TableDetailPtr work = proc->TableDetails()->Add(T("#work"), T(""), true, 0);
    work->SetIndexKeySuffix(T("_") + proc->IndexKeyString());
    work->OwnerSource = std::make_shared<const Text>(proc->Source);
    // Altered in a later batch: a source of its own.
    TableDetailPtr altered = proc->TableDetails()->Add(T("#altered"), T(""), true, 0);
    altered->SetIndexKeySuffix(T("_") + proc->IndexKeyString());
    altered->Source = proc->Source.text() + T("\r\n\r\nALTER TABLE #altered ADD b int");
    proc->ResultSets()->Add(T("1"), T(""));
    ErrorDetailPtr message = Run().Model.SystemMessages->Add(keep ? T("50001") : T("50002"), true);
    message->Name = keep ? T("50001") : T("50002");
    message->Source = T("EXEC sp_addmessage 50001, 16, 'Out of stock'");
    WriteProcs(*generator_, 0, 1);
    WriteSystemMessages(*generator_, 0, 1);
    EXPECT_TRUE(Written(proc->HTMLFileName() + T("_src.html"))) << name;
    EXPECT_TRUE(Written(work->HTMLFileName() + T("_src.html"))) << name;
    EXPECT_TRUE(Written(altered->HTMLFileName() + T("_src.html"))) << name;
    for (const DocumentedObject* object : {static_cast<DocumentedObject*>(proc.get()),
                                           static_cast<DocumentedObject*>(altered.get())}) {
      EXPECT_EQ(object->XMLSource.empty(), !keep) << name << " " << platform::ToUtf8(object->Name);
    }
    // The owner's element holds the source it shares with its table.
    EXPECT_TRUE(work->XMLSource.empty()) << name;
    // Messages are not among the document's objects.
    EXPECT_TRUE(message->XMLSource.empty()) << name;
    EXPECT_EQ(proc->TempTableDetailsIfAny() == nullptr, !keep) << name;
    EXPECT_TRUE(proc->ReturnsRows()) << name;
    if (keep) {
      EXPECT_EQ(proc->ResultSets()->Count(), 1) << name;
    }
  }
}

// The XML document shows what the run read whatever became of a page: an
// object, or a local object with a source of its own, whose source page
// cannot be written keeps the source HTML for the document all the same.
TEST_F(ListWritersTest, AFailedSourcePageLeavesItsSourceToTheXMLDocument) {
  Settings().IncludeSource = true;
  Settings().XMLDocumentFollows = true;
  ProcDetailPtr proc = objects_->Proc("dbo.Owner");
  proc->Source = T("CREATE PROCEDURE dbo.Owner AS CREATE TABLE #altered (a int) SELECT a FROM #altered");
  TableDetailPtr altered = proc->TableDetails()->Add(T("#altered"), T(""), true, 0);
  altered->SetIndexKeySuffix(T("_") + proc->IndexKeyString());
  altered->Source = proc->Source.text() + T("\r\n\r\nALTER TABLE #altered ADD b int");
  Block(proc->HTMLFileName() + T("_src.html"));
  Block(altered->HTMLFileName() + T("_src.html"));
  WriteProcs(*generator_, 0, 1);
  EXPECT_TRUE(Run().FailedOutputObjects->Exists(T("dbo.Owner (Stored procedures)")));
  EXPECT_NE(proc->XMLSource.text().find(T("dbo.Owner")), Text::npos);
  EXPECT_NE(altered->XMLSource.text().find(T("ADD b int")), Text::npos);
}

// The text of an HTML stretch as a reader sees it: tags dropped, blanks
// and non-breaking spaces as blanks.
std::string ReaderText(const std::string& html) {
  std::string out;
  for (size_t at = 0; at < html.size(); ++at) {
    if (html[at] == '<') {
      at = html.find('>', at);
      if (at == std::string::npos) break;
    } else if (html.compare(at, 6, "&nbsp;") == 0) {
      out += ' ';
      at += 5;
    } else {
      out += html[at];
    }
  }
  return out;
}

// The local objects of a procedure that show its source (temporary tables,
// table variables, CTEs, also a CTE's own) get short source pages leading
// to the line of the procedure's source page that defines each; that page
// has an anchor at the start of each such line and is otherwise the HTML
// the XML document keeps, in which only the procedure's element holds the
// source. A local object with a source of its own keeps its whole page.
// Coloured or not, every link leads to an anchor of an existing page.
TEST_F(ListWritersTest, LocalObjectsLeadToTheirLineOfTheOwnersSourcePage) {
  Settings().IncludeSource = true;
  Settings().XMLDocumentFollows = true;
  const Text source = T(
      " \r\n"
      "CREATE PROCEDURE dbo.Load AS\r\n"
      "-- fills #work and @seen from the staging table\r\n"
      "CREATE TABLE #work (id int)\r\n"
      "DECLARE @seen TABLE (id int)\r\n"
      "INSERT INTO #work SELECT id FROM stage\r\n"
      ";WITH firsts AS (SELECT id FROM #work),\r\n"
      "  seconds AS (SELECT id FROM firsts), deeper AS (SELECT 1 AS id)\r\n"
      "SELECT id FROM seconds");
  const struct {
    const char* name;
    size_t line;
    const char* shown;  // the line's text from its start
  } locals[] = {{"#work", 4, "CREATE TABLE #work"},
                {"@seen", 5, "DECLARE @seen TABLE"},
                {"firsts", 7, ";WITH firsts AS"},
                {"seconds", 8, "  seconds AS"},
                {"deeper", 8, "  seconds AS"}};
  for (const bool colour : {false, true}) {
    SCOPED_TRACE(colour);
    generator_->SetColorize(colour);
    const std::string name = colour ? "dbo.Load" : "dbo.LoadPlain";
    ProcDetailPtr proc = objects_->Proc(name.c_str());
    proc->Source = source;
    const auto shared = std::make_shared<const Text>(source);
    std::vector<std::shared_ptr<DocumentedObject>> shows;
    for (const auto& local : locals) {
      std::shared_ptr<DocumentedObject> object;
      if (local.name[0] == '#' || local.name[0] == '@') {
        object = proc->TableDetails()->Add(T(local.name), T(""), true, 0);
        static_cast<TableDetail&>(*object).SetIndexKeySuffix(T("_") + proc->IndexKeyString());
      } else {
        // deeper is the CTE of a CTE.
        CodeObject& owner = std::string(local.name) == "deeper"
                                ? static_cast<CodeObject&>(static_cast<ViewDetail&>(*shows.back()))
                                : static_cast<CodeObject&>(*proc);
        ViewDetailPtr cte = owner.CTEDetails()->Add(T(local.name));
        cte->ObjectType = 12;
        cte->SetIndexKeySuffix(T("_") + owner.IndexKeyString());
        object = cte;
      }
      object->OwnerSource = shared;
      shows.push_back(object);
    }
    TableDetailPtr altered = proc->TableDetails()->Add(T("#altered"), T(""), true, 0);
    altered->SetIndexKeySuffix(T("_") + proc->IndexKeyString());
    altered->Source = source + T("\r\n\r\nALTER TABLE #altered ADD b int");
    WriteProcs(*generator_, 0, 1);

    const Text ownerPage = SourcePageName(proc->HTMLFileName());
    const std::string owner = Page(ownerPage);
    for (size_t n = 0; n < std::size(locals); ++n) {
      SCOPED_TRACE(locals[n].name);
      const std::string anchor = "L" + std::to_string(locals[n].line);
      const std::string page = Page(SourcePageName(shows[n]->HTMLFileName()));
      EXPECT_NE(page.find("<a href=\"" + platform::ToUtf8(ownerPage) + "#" + anchor + "\">" + name + " - Source code</a>"),
                std::string::npos)
          << page;
      EXPECT_EQ(page.find("clsSource"), std::string::npos) << "no copy of the source";
      EXPECT_TRUE(shows[n]->XMLSource.empty());
      const std::string target = "<a name=\"" + anchor + "\"></a>";
      const size_t at = owner.find(target);
      ASSERT_NE(at, std::string::npos) << owner;
      EXPECT_EQ(owner.find(target, at + 1), std::string::npos) << "one anchor a line";
      const size_t from = at + target.size();
      EXPECT_EQ(ReaderText(owner.substr(from, owner.find("<br/>", from) - from)).rfind(locals[n].shown, 0), 0u);
    }
    std::string unanchored = owner;
    for (size_t at = unanchored.find("<a name=\"L"); at != std::string::npos; at = unanchored.find("<a name=\"L")) {
      unanchored.erase(at, unanchored.find("</a>", at) + 4 - at);
    }
    ASSERT_FALSE(proc->XMLSource.empty());
    EXPECT_NE(unanchored.find(proc->XMLSource.Utf8()), std::string::npos) << "the page is the kept HTML, anchored";
    const std::string own = Page(SourcePageName(altered->HTMLFileName()));
    EXPECT_NE(own.find("ALTER"), std::string::npos) << own;
    EXPECT_FALSE(altered->XMLSource.empty());
  }
}

TEST_F(ListWritersTest, SourcePagesFollowTheSwitchesOfTheirKind) {
  Settings().IncludeSource = true;
  Settings().HideEncryptedSource = true;
  ProcDetailPtr encrypted = objects_->Proc("dbo.Secret");
  encrypted->Encrypted = true;
  encrypted->Source = T("-- encrypted");
  ProcDetailPtr batch = objects_->Batch("Batch 1");
  batch->Encrypted = true;
  batch->Source = T("PRINT 1");
  WriteProcs(*generator_, 0, 2);
  WriteGenerics(*generator_, 1, 2);
  EXPECT_FALSE(Written(encrypted->HTMLFileName() + T("_src.html")));
  EXPECT_TRUE(Written(batch->HTMLFileName() + T("_src.html")));
  // Generic batches keep their source for the XML document.
  EXPECT_EQ(batch->Source, T("PRINT 1"));

  Settings().HideEncryptedSource = false;
  WriteProcs(*generator_, 0, 2);
  EXPECT_TRUE(Written(encrypted->HTMLFileName() + T("_src.html")));
}

TEST_F(ListWritersTest, WithEveryOutputSwitchOffNoPageIsWrittenButTheContentsAreFilled) {
  Settings().HTMLOutput = false;
  Settings().CHMOutput = false;
  Settings().PDFOutput = false;
  ProcDetailPtr proc = objects_->Proc("dbo.Quiet");
  WriteProcs(*generator_, 0, 1);
  EXPECT_FALSE(Written(proc->HTMLFileName()));
  EXPECT_TRUE(fs::is_empty(out_.Path()));
  const auto& groups = Run().Model.StandardGroupData;
  ASSERT_TRUE(groups);
  ASSERT_TRUE(groups->Exists(T("Stored procedures")));
  EXPECT_TRUE(groups->Item(T("Stored procedures"))->Exists(T("dbo.Quiet")));
}

TEST_F(ListWritersTest, SystemMessagesAnnounceNothing) {
  Settings().IncludeSource = true;
  ErrorDetailPtr message = Run().Model.SystemMessages->Add(T("50001"), true);
  message->Name = T("50001");
  message->Source = T("EXEC sp_addmessage 50001, 16, 'Out of stock'");
  WriteSystemMessages(*generator_, 0, 1);
  EXPECT_EQ(Shown(), std::vector<Text>{T("False")});
  EXPECT_EQ(Percentages(), std::vector<int>{100});
  EXPECT_EQ(Run().State.CurrentObjectName, T("50001"));
  // The XML document does not show messages: the source HTML is let go.
  EXPECT_TRUE(message->XMLSource.empty());
}

TEST_F(ListWritersTest, TriggersAreAnnouncedAndTheirPagesWritten) {
  TriggerDetailPtr first = objects_->Trigger("dbo.trA", "dbo.Orders");
  TriggerDetailPtr second = objects_->Trigger("dbo.trB", "dbo.Orders");
  WriteTriggers(*generator_, 0, 2);
  EXPECT_EQ(Run().FailedOutputObjects->Count(), 0) << LogText();
  EXPECT_TRUE(Written(first->HTMLFileName()));
  EXPECT_TRUE(Written(second->HTMLFileName()));
  EXPECT_EQ(sink_->Count("WritingTrigger"), 2u);
  EXPECT_EQ(Percentages(), (std::vector<int>{50, 100}));
}

TEST_F(ListWritersTest, ReportDataSetsGetTheirSourceWithoutAPage) {
  Settings().IncludeSource = true;
  ReportDetailPtr report = Current().ReportDetails->Add(T("Sales"), T(""));
  report->Source = T("<Report/>");
  ReportQueryDetailPtr query = report->Add(T("Orders"), T(""));
  query->Source = T("SELECT * FROM dbo.Orders");
  WriteRDLReports(*generator_, 0, 1);
  EXPECT_FALSE(query->XMLSource.empty());
  EXPECT_TRUE(query->Source.empty());
  EXPECT_TRUE(report->Source.empty());
  EXPECT_TRUE(Written(report->HTMLFileName() + T("_src.html")));
  EXPECT_FALSE(Run().State.CurrentOverride);
}

TEST_F(ListWritersTest, AnIndexIsBuiltAgainstItsTableElseItsView) {
  TableDetailPtr table = objects_->Table("dbo.Orders");
  ViewDetailPtr view = objects_->View("dbo.vOrders");
  IndexedObject onTable = FindIndexedObject(Run(), *objects_->Index("ixA", "Orders"));
  EXPECT_EQ(onTable.Table, table);
  EXPECT_FALSE(onTable.View);
  IndexedObject onView = FindIndexedObject(Run(), *objects_->Index("ixB", "dbo.vOrders"));
  EXPECT_FALSE(onView.Table);
  EXPECT_EQ(onView.View, view);
  IndexedObject onNothing = FindIndexedObject(Run(), *objects_->Index("ixC", "dbo.Elsewhere"));
  EXPECT_FALSE(onNothing.Table || onNothing.View);
}

TEST_F(ListWritersTest, TablesAndViewsListTheirIndicesTriggersAndReferringTables) {
  TableDetailPtr orders = objects_->Table("dbo.Orders");
  TableDetailPtr items = objects_->Table("dbo.Items");
  ViewDetailPtr view = objects_->View("dbo.vOrders");
  objects_->Index("ixOrders", "dbo.Orders");
  objects_->Index("ixView", "vOrders");
  objects_->Trigger("trOrders", "Orders");
  objects_->Trigger("trView", "dbo.vOrders");
  items->Constraints()->Add(T("FK_Items_Orders"))->ReferencedTable = T("dbo.Orders");
  items->Constraints()->Find(T("FK_Items_Orders"))->ConstraintType = kConstraintForeignKey;
  items->Constraints()->Add(T("FK_Items_Outside"))->ReferencedTable = T("dbo.Outside");
  items->Constraints()->Find(T("FK_Items_Outside"))->ConstraintType = kConstraintForeignKey;
  LinkTablePageReferences(Run());
  LinkViewPageReferences(Run());
  EXPECT_TRUE(orders->Indicies()->Exists(T("ixOrders")));
  EXPECT_TRUE(orders->Triggers()->Exists(T("trOrders")));
  EXPECT_TRUE(orders->ReferingTable()->Exists(T("dbo.Items")));
  EXPECT_EQ(orders->ReferingTable()->Find(T("dbo.Items"))->IndexKeyString, items->IndexKeyString());
  EXPECT_EQ(items->ReferingTable()->Count(), 0);
  EXPECT_TRUE(view->Indicies()->Exists(T("ixView")));
  EXPECT_TRUE(view->Triggers()->Exists(T("trView")));
  EXPECT_EQ(orders->Indicies()->Count(), 1);
}

}  // namespace

// The pages of a list go to their files on a writer thread unless the
// settings say otherwise; either way the files, the log and the failed
// pages are the same, a failure reported in its place (before the log line
// of the next object's announcement) and a host's stop ending the list with
// its pages written.
class AnnouncingSink : public RecordingEventSink {
 public:
  explicit AnnouncingSink(int stopAt) : stopAt_(stopAt) {}
  void WritingProc(const Text& name) override {
    RecordingEventSink::WritingProc(name);
    WriteLog(T("Announced ") + name, 0);
    if (announced_++ == stopAt_) throw std::runtime_error("stopped by the host");
  }

 private:
  int stopAt_;
  int announced_ = 0;
};

struct QueuedListCase {
  const char* Label;
  std::vector<std::string> Blocked;  // "p2" blocks the object page of dbo.p2, "p2_src" its source page
  bool XMLFollows = false;
  int StopAt = -1;  // the announcement the host stops the run at
};

// What one writing of the procedure list leaves, with the output folder's
// path written as "<out>".
struct ListOutcome {
  std::string Log;
  std::vector<std::string> Failed;
  std::map<std::string, std::string> Files;
  std::vector<std::string> Sources;
  std::vector<std::string> Parts;  // of the XML document
  bool Stopped = false;
};

class QueuedListPagesTest : public ListWritersTest {
 protected:
  ListOutcome WriteProcList(const QueuedListCase& c, bool writerThread) {
    auto generator = NewGenerator();
    auto sink = std::make_shared<AnnouncingSink>(c.StopAt);
    generator->Connect(sink);
    RunContext& run = generator->Context();
    GeneratorSettings& settings = generator->Settings();
    settings.HTMLOutput = true;
    settings.IncludeSource = true;
    settings.XMLDocumentFollows = c.XMLFollows;
    settings.PageWriterThread = writerThread;
    const fs::path folder = out_.Path() / (writerThread ? "queued" : "at-once");
    fs::remove_all(folder);
    fs::create_directories(folder);
    settings.DestinationPath = platform::PathText(folder);
    if (c.XMLFollows) run.XMLParts = std::make_shared<XMLObjectParts>(settings.DestinationPath);
    RunObjects objects(run);
    std::map<std::string, ProcDetailPtr> procs;
    for (int i = 1; i <= 5; ++i) {
      const std::string name = "p" + std::to_string(i);
      ProcDetailPtr proc = objects.Proc("dbo." + name);
      proc->Source = T("CREATE PROCEDURE dbo." + name + " AS SELECT " + std::to_string(i));
      procs[name] = proc;
    }
    // An owner whose local table's pages follow its own.
    ProcDetailPtr owner = procs["p3"];
    TableDetailPtr work = owner->TableDetails()->Add(T("#work"), T(""), true, 0);
    work->SetIndexKeySuffix(T("_") + owner->IndexKeyString());
    work->OwnerSource = std::make_shared<const Text>(owner->Source);
    for (const std::string& blocked : c.Blocked) {
      const bool source = blocked.size() > 2;
      const Text page = procs[blocked.substr(0, 2)]->HTMLFileName() + (source ? T("_src.html") : Text());
      fs::create_directories(folder / platform::ToUtf8(page));
    }
    const size_t logStart = LogText().size();
    ListOutcome outcome;
    try {
      WriteProcs(*generator, 0, 5);
    } catch (const EngineError&) {
      outcome.Stopped = true;
    }
    const std::string out = folder.string();
    const auto anonymous = [&](std::string text) {
      for (size_t at = text.find(out); at != std::string::npos; at = text.find(out, at)) {
        text.replace(at, out.size(), "<out>");
      }
      return text;
    };
    outcome.Log = anonymous(LogText().substr(logStart));
    for (const AttributeItemPtr& item : run.FailedOutputObjects->Items()) {
      outcome.Failed.push_back(platform::ToUtf8(item->Key) + " = " + anonymous(platform::ToUtf8(item->Value)));
    }
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (!entry.is_regular_file()) continue;
      outcome.Files[entry.path().filename().string()] = platform::ReadFileBytes(entry.path()).value();
    }
    for (const auto& [name, proc] : procs) {
      outcome.Sources.push_back(name + ": " + platform::ToUtf8(proc->Source.text()));
      std::string part = name + ": ";
      if (run.XMLParts) run.XMLParts->WritePart(*proc, [&](std::string_view piece) { part.append(piece); });
      outcome.Parts.push_back(part);
    }
    return outcome;
  }
};

TEST_F(QueuedListPagesTest, TheWriterThreadWritesAndReportsAsPagesWrittenAtOnce) {
  const QueuedListCase cases[] = {
      {"every page written", {}},
      {"an object page fails", {"p2"}},
      {"a source page fails", {"p4_src"}},
      {"pages of several objects fail", {"p1", "p1_src", "p3", "p5_src"}},
      {"the owner's source page fails", {"p3_src"}},
      {"with an XML document to follow", {"p1", "p2_src", "p3"}, true},
      {"with an XML document, source pages fail", {"p3_src", "p4_src", "p5"}, true},
      {"the host stops the run", {"p1", "p2_src"}, false, 2},
      {"the host stops the run, with an XML document", {"p2_src"}, true, 3},
  };
  for (const QueuedListCase& c : cases) {
    SCOPED_TRACE(c.Label);
    const ListOutcome atOnce = WriteProcList(c, false);
    const ListOutcome queued = WriteProcList(c, true);
    EXPECT_EQ(queued.Log, atOnce.Log);
    EXPECT_EQ(queued.Failed, atOnce.Failed);
    EXPECT_EQ(queued.Files, atOnce.Files);
    EXPECT_EQ(queued.Sources, atOnce.Sources);
    EXPECT_EQ(queued.Parts, atOnce.Parts);
    EXPECT_EQ(queued.Stopped, c.StopAt >= 0);
    EXPECT_EQ(atOnce.Stopped, c.StopAt >= 0);
    // The failures are there to compare: each blocked page's object once.
    std::set<std::string> failedObjects;
    for (const std::string& blocked : c.Blocked) failedObjects.insert(blocked.substr(0, 2));
    EXPECT_EQ(queued.Failed.size(), failedObjects.size());
    EXPECT_FALSE(queued.Files.empty());
  }
}

// Whether a failed source page is written at once or on the writer thread,
// the object's part of the XML document shows its source.
TEST_F(QueuedListPagesTest, APartShowsTheSourceOfAFailedSourcePage) {
  const QueuedListCase c{"source pages fail", {"p2_src", "p3_src"}, true};
  for (const bool writerThread : {false, true}) {
    SCOPED_TRACE(writerThread);
    const ListOutcome outcome = WriteProcList(c, writerThread);
    ASSERT_EQ(outcome.Parts.size(), 5u);
    for (const std::string& part : outcome.Parts) {
      const std::string name = part.substr(0, 2);
      EXPECT_NE(part.find("<Source><![CDATA["), std::string::npos) << part;
      EXPECT_NE(part.find("dbo." + name), std::string::npos) << part;
    }
  }
}

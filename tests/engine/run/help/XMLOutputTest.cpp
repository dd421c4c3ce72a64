// The XML output document: its header, the filtered and merged contents,
// the objects, and how failures end up in the run's outcome.
#include "engine/run/help/XMLOutput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/run/SupportContact.h"
#include "engine/run/help/XMLContents.h"
#include "engine/run/output/XMLObjectParts.h"
#include "engine/run/pages/ListWriters.h"
#include "engine/run/pages/OutputPreparation.h"
#include "platform/XmlDocument.h"
#include "tests/engine/run/HelpOutputFixture.h"
#include "tests/engine/run/RunObjects.h"

namespace fendrake {
namespace {

using platform::T;
namespace fs = std::filesystem;

TEST(GeneratorVersionTextTest, MinorVersionTakesTwoDigits) {
  const struct {
    int major, minor;
    const char32_t* text;
  } cases[] = {{1, 5, U"1.05"}, {1, 0, U"1.00"}, {0, 12, U"0.12"}, {2, 123, U"2.23"}};
  for (const auto& c : cases) EXPECT_EQ(GeneratorVersionText(c.major, c.minor), c.text) << c.major << "." << c.minor;
}

class XMLOutputTest : public HelpOutputTest {
 protected:
  // A loaded "toc" element; the document stays alive through the node.
  static platform::XmlNode Toc(const char32_t* xml) {
    platform::XmlDocument doc;
    EXPECT_TRUE(doc.LoadXML(xml));
    return doc.documentElement();
  }

  // A custom section (sorted) with entries under its key.
  void AddCustom(const char* key, std::initializer_list<const char*> entries = {}) {
    auto& model = Run().Model;
    EnsureCreated(model.CustomSections)->Add(T(key), {}, true, 0);
    auto& group = *EnsureCreated(model.CustomGroupData);
    for (const char* entry : entries) group.AddDatumToGroup(T(key), T(entry), T(entry) + T(".html"), 1, {}, 0, false);
  }

  // Compiles the document and reads it back.
  platform::XmlDocument Compiled() {
    CompileXMLOutput(*generator_, T("Project.chm.xml"));
    platform::XmlDocument doc;
    EXPECT_TRUE(doc.Load(platform::PathText(out_.Path() / "Project.chm.xml"))) << platform::ToUtf8(doc.parseError().reason);
    return doc;
  }

  // The chapter names of the toc, depth first, nesting shown by "/".
  static std::u32string Chapters(const platform::XmlNode& node, const std::u32string& prefix = {}) {
    std::u32string names;
    for (const auto& chapter : ChildChapters(node)) {
      const std::u32string path = prefix + chapter.getAttribute(U"name");
      names += path + U";" + Chapters(chapter, path + U"/");
    }
    return names;
  }
};

TEST_F(XMLOutputTest, TheDocumentHoldsHeaderIndexContentsAndObjectsAsUtf8) {
  generator_->Settings().ProjectName = T("Résumé & <b>");
  Run().Copyright = T("© 2026 \"Pubs\"");
  RunObjects objects(Run());
  objects.Proc("byroyalty");
  objects.Proc("reptq1");
  objects.View("titleview");
  AddStandard("Stored procedures", {"byroyalty", "reptq1"});
  AddStandard("Views");
  Run().StandardTOC = Toc(
      U"<toc><content><Entry name='Overview' file='default.html'/></content>"
      U"<chapter name='Stored procedures'><content/></chapter><chapter name='Views'/></toc>");
  const platform::XmlDocument doc = Compiled();

  const std::string bytes = Output("Project.chm.xml");
  EXPECT_EQ(bytes.rfind("<?xml version='1.0' encoding='utf-8'?>\r\n<Brevamark ", 0), 0u) << bytes.substr(0, 80);
  EXPECT_NE(bytes.find("R\xC3\xA9sum\xC3\xA9"), std::string::npos);  // UTF-8, as declared
  const auto root = doc.documentElement();
  EXPECT_EQ(root.getAttribute(U"Generator"), U"Cartalune");
  EXPECT_EQ(root.getAttribute(U"GeneratorURL"), kGeneratorURL);
  EXPECT_EQ(root.getAttribute(U"GeneratorVersion").size(), 4u);
  EXPECT_EQ(doc.selectSingleNode(U"/Brevamark/Settings/Name").text(), U"Résumé & <b>");
  EXPECT_EQ(doc.selectSingleNode(U"/Brevamark/Settings/Copyright").text(), U"© 2026 \"Pubs\"");
  EXPECT_EQ(doc.selectSingleNode(U"/Brevamark/Settings").getAttribute(U"Override"), U"False");
  EXPECT_TRUE(doc.selectSingleNode(U"/Brevamark/Settings/Description"));
  // Only the chapter with entries stays, filled from its section.
  EXPECT_EQ(Chapters(doc.selectSingleNode(U"/Brevamark/toc")), U"Stored procedures;");
  EXPECT_EQ(doc.selectNodes(U"/Brevamark/toc/chapter/content/Entry").size(), 2u);
  EXPECT_EQ(doc.selectSingleNode(U"/Brevamark/toc/content/Entry").getAttribute(U"DisplayText"),
            Run().Engine->Formatter().TypeName().Overview());
  EXPECT_EQ(doc.selectNodes(U"/Brevamark/Objects/Procedures/Procedure").size(), 2u);
  EXPECT_EQ(doc.selectNodes(U"/Brevamark/Objects/Views/View").size(), 1u);
  EXPECT_FALSE(doc.selectSingleNode(U"/Brevamark/Objects/Tables"));  // empty groups are left out
  EXPECT_TRUE(Run().XMLWritten);
  EXPECT_TRUE(Run().FailedSteps.empty());
  // The run's loaded contents are left as they were for a later document.
  EXPECT_EQ(Chapters(Run().StandardTOC), U"Stored procedures;Views;");
}

TEST_F(XMLOutputTest, APathCountsOnlyWholeChapterNames) {
  AddStandard("Procedures", {"p1"});
  AddStandard("Tables");
  AddStandard("Tables__Sub", {"t1"});
  AddStandard("Views");
  const auto& model = Run().Model;
  const struct {
    const char32_t* path;
    bool present;
  } cases[] = {{U"Procedures", true}, {U"Proc", false},       {U"Tables", true},
               {U"Tables__Su", false}, {U"Tables__Sub", true}, {U"Views", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(IsDataPresentInChapter(*model.StandardSections, *model.StandardGroupData, c.path), c.present)
        << platform::ToUtf8(c.path);
  }
}

TEST_F(XMLOutputTest, EmptyChaptersGoExceptTheSubordinateGroupWhichTakesTheStandardContents) {
  AddStandard("Stored procedures", {"byroyalty"});
  AddCustom("O'Brien's");  // the subordinate group: a name no XPath literal could hold
  AddCustom("Empty");
  AddCustom("Data", {"notes"});
  AddCustom("Data__Nested");
  Run().Model.SubordinateGroup = T("O'Brien's");
  Run().StandardTOC = Toc(U"<toc><chapter name='Stored procedures'/></toc>");
  Run().CustomTOC = Toc(
      U"<toc><chapter name='O&apos;Brien&apos;s'><chapter name='Gone'/></chapter><chapter name='Empty'/>"
      U"<chapter name='Data'><chapter name='Nested'/></chapter><chapter name='Unknown'/></toc>");
  const platform::XmlDocument doc = Compiled();
  EXPECT_EQ(Chapters(doc.selectSingleNode(U"/Brevamark/toc")), U"O'Brien's;O'Brien's/Stored procedures;Data;");
  EXPECT_EQ(doc.selectSingleNode(U"//chapter[@name='Data']/content/Entry").getAttribute(U"name"), U"notes");
}

TEST_F(XMLOutputTest, TheMergeOrderFollowsTheLayouts) {
  const struct {
    bool customToc, standardFirst;
    const char32_t* chapters;
  } cases[] = {{false, false, U"Stored procedures;"},
               {true, false, U"Notes;Stored procedures;"},
               {true, true, U"Stored procedures;Notes;"}};
  for (const auto& c : cases) {
    auto& model = Run().Model;
    model.StandardSections.reset();
    model.StandardGroupData.reset();
    model.CustomSections.reset();
    model.CustomGroupData.reset();
    Run().CustomTOC = {};
    AddStandard("Stored procedures", {"byroyalty"});
    AddCustom("Notes", {"readme"});
    Run().Model.StandardGroupsFirst = c.standardFirst;
    Run().StandardTOC = Toc(U"<toc><chapter name='Stored procedures'/></toc>");
    if (c.customToc) Run().CustomTOC = Toc(U"<toc><chapter name='Notes'/></toc>");
    const platform::XmlDocument doc = Compiled();
    EXPECT_EQ(Chapters(doc.selectSingleNode(U"/Brevamark/toc")), c.chapters);
  }
}

TEST_F(XMLOutputTest, AFailedWriteIsLoggedAndFailsTheRun) {
  generator_->Settings().DestinationPath = platform::PathText(out_.Path() / "missing" / "folder");
  CompileXMLOutput(*generator_, T("Project.chm.xml"));
  EXPECT_FALSE(Run().XMLWritten);
  ASSERT_EQ(Run().FailedSteps.size(), 1u);
  EXPECT_EQ(Run().FailedSteps[0], U"CompileXMLOutput");
  EXPECT_NE(LogText().find("Compile output error [HTMLGenerator::CompileXMLOutput::"), std::string::npos);
  // The user is told why, in the system's words.
  EXPECT_EQ(platform::ToUtf8(Run().FailedStepReasons[0]),
            "The file [" + (out_.Path() / "missing" / "folder" / "Project.chm.xml").string() +
                "] could not be written: No such file or directory.");
}

// A document that misses an object never takes the place of an earlier
// one, which stays as it was; with nothing there, it is written with what
// it holds. Either way the step fails with its reason, and the PDF step
// does not take the document for this run's.
TEST_F(XMLOutputTest, AnIncompleteDocumentNeverReplacesAnEarlierOne) {
  const std::string earlier = "<?xml version='1.0'?>\r\n<Brevamark>an earlier run's document</Brevamark>\n";
  for (const bool earlierThere : {true, false}) {
    SCOPED_TRACE(earlierThere ? "an earlier document" : "no earlier document");
    fs::remove(out_.Path() / "Project.chm.xml");
    if (earlierThere) {
      ASSERT_TRUE(platform::WriteFileBytes(out_.Path() / "Project.chm.xml", earlier));
    }
    Run().FailedSteps.clear();
    Run().FailedStepReasons.clear();
    Run().Model.Current.DocumentedProcedures->RemoveAll();
    // The procedure's part failed as it was written with its pages.
    ProcDetailPtr proc = RunObjects(Run()).Proc("dbo.Broken");
    Run().XMLParts = std::make_shared<XMLObjectParts>(platform::PathText(out_.Path()));
    Run().XMLParts->Keep(proc, [](const platform::XmlNode&) {
      throw platform::EngineError(5, T("Fendrake"), T("The part could not be made."));
    });
    CompileXMLOutput(*generator_, T("Project.chm.xml"));
    EXPECT_FALSE(Run().XMLWritten);
    EXPECT_TRUE(Run().XMLStepFailed);
    EXPECT_EQ(Run().FailedSteps, std::vector<Text>{U"CompileXMLOutput"});
    if (earlierThere) {
      EXPECT_EQ(platform::ReadFileBytes(out_.Path() / "Project.chm.xml"), earlier);
      EXPECT_EQ(platform::ToUtf8(Run().FailedStepReasons[0]),
                "The XML document [" + (out_.Path() / "Project.chm.xml").string() +
                    "] is not complete; the earlier one was kept.");
    } else {
      platform::XmlDocument doc;
      EXPECT_TRUE(doc.Load(platform::PathText(out_.Path() / "Project.chm.xml")));
      EXPECT_TRUE(doc.selectSingleNode(U"/Brevamark/Objects/Procedures"));
    }
    EXPECT_NE(LogText().find("The part could not be made."), std::string::npos);
    Run().XMLParts.reset();
  }
}

// The objects of every kind, with their sources, a long procedure's local
// objects that repeat its source, and lists that only their pages and the
// document show.
void FillModel(RunContext& run) {
  RunObjects objects(run);
  const Text longBody = T("CREATE PROCEDURE dbo.Long AS\r\nCREATE TABLE #work (a int)\r\n") +
                        Text(40000, U'x') + T(" -- ]]> 'quoted' \u00e9\r\nSELECT a FROM #work");
  ProcDetailPtr proc = objects.Proc("dbo.Long");
  proc->Source = longBody;
  proc->ParameterDetails()->Add(T("@id"), T("The \u00e9 id"));
  proc->ResultSets()->Add(T("1"), T(""))->Columns()->Add(T("a"), T(""));
  proc->CalledProcedures()->Add(T("dbo.Other"), T(""));
  const auto shared = std::make_shared<const Text>(longBody);
  for (const char* name : {"#work", "#more"}) {
    TableDetailPtr local = proc->TableDetails()->Add(T(name), T(""), true, 0);
    local->SetIndexKeySuffix(T("_") + proc->IndexKeyString());
    local->OwnerSource = shared;
    local->Columns()->Add(T("a"), T(""));
  }
  objects.Proc("dbo.Other")->Source = T("CREATE PROCEDURE dbo.Other AS SELECT 1");
  objects.Batch("Batch 1")->Source = T("PRINT '<batch>'");
  TableDetailPtr table = objects.Table("dbo.T\u00e9");
  table->Source = T("CREATE TABLE dbo.T\u00e9 (a int)");
  table->Columns()->Add(T("a"), T("<the key>"));
  objects.View("dbo.V")->Source = T("CREATE VIEW dbo.V AS SELECT a FROM dbo.T\u00e9");
  objects.Function("dbo.F", "A function")->Source = T("CREATE FUNCTION dbo.F() RETURNS int AS BEGIN RETURN 1 END");
  objects.Trigger("dbo.Tr", "dbo.T\u00e9")->Source = T("CREATE TRIGGER dbo.Tr ON dbo.T\u00e9 FOR INSERT AS SELECT 1");
  objects.Index("IX_T", "dbo.T\u00e9")->Source = T("CREATE INDEX IX_T ON dbo.T\u00e9 (a)");
  objects.Synonym("dbo.S", "dbo.T\u00e9")->Source = T("CREATE SYNONYM dbo.S FOR dbo.T\u00e9");
}

// Every kind's pages, as the run writes them, then the document; parts:
// each object's part of it is written with its pages.
std::string PagesAndDocument(HTMLGenerator& generator, const std::filesystem::path& out, bool parts) {
  RunContext& run = generator.Context();
  run.Settings.IncludeSource = true;
  FillModel(run);
  if (parts) run.XMLParts = std::make_shared<XMLObjectParts>(platform::PathText(out));
  const int32_t total = CountDocumentedObjects(run);
  for (auto* write : {WriteTriggers, WriteProcs, WriteViews, WriteIndicies, WriteTables, WriteFunctions, WriteUDTs,
                      WriteGenerics, WriteRoles, WriteSynonyms, WriteSystemMessages, WriteRDLReports}) {
    write(generator, 0, total);
  }
  CompileXMLOutput(generator, T("Project.chm.xml"));
  return platform::ReadFileBytes(out / "Project.chm.xml").value_or("<missing>");
}

// Written with its pages, each object's part is what the whole document
// would hold for it, so the document is the same; the objects have let go
// of their source HTML and of the lists only their pages and parts show.
TEST_F(XMLOutputTest, PartsWrittenWithThePagesMakeTheSameDocument) {
  const std::string whole = PagesAndDocument(*generator_, out_.Path(), false);
  ScratchFolder partsOut("help-parts");
  std::unique_ptr<HTMLGenerator> parted = NewGenerator();
  parted->Settings() = generator_->Settings();
  parted->Settings().DestinationPath = platform::PathText(partsOut.Path());
  parted->SetProjectFile(T("Project.chm"));
  EXPECT_EQ(PagesAndDocument(*parted, partsOut.Path(), true), whole);
  EXPECT_NE(whole.find("<Procedure name=\"dbo.Long\""), std::string::npos);
  EXPECT_NE(whole.find("<Table name=\"#more\""), std::string::npos);
  // Attribute values beyond ASCII hold their characters, as a document written whole does.
  EXPECT_NE(whole.find("<Table name=\"dbo.T\u00e9\""), std::string::npos);
  EXPECT_NE(whole.find("<Parameter"), std::string::npos);

  const ObjectCollections& kept = Run().Model.Current;
  const ObjectCollections& released = parted->Context().Model.Current;
  EXPECT_FALSE(kept.DocumentedProcedures->Item(T("dbo.Long"))->XMLSource.empty());
  for (const ProcDetailPtr& proc : *released.DocumentedProcedures) {
    EXPECT_TRUE(proc->XMLSource.empty()) << platform::ToUtf8(proc->Name);
    EXPECT_EQ(proc->TempTableDetailsIfAny(), nullptr) << platform::ToUtf8(proc->Name);
  }
  EXPECT_TRUE(released.DocumentedTables->Item(T("dbo.T\u00e9"))->XMLSource.empty());
  EXPECT_TRUE(parted->Context().FailedSteps.empty());
}

}  // namespace
}  // namespace fendrake

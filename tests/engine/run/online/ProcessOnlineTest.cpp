// The online pass end to end on a fake database: pubs' script file is the
// reference, the database holds an encrypted byroyalty, reptq1, reptq2 and
// a procedure of its own.
#include "engine/run/online/ProcessOnline.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "../GeneratorFixture.h"
#include "FakeCatalogue.h"
#include "engine/model/ReportDetail.h"
#include "engine/run/online/TSQLExport.h"
#include "tests/engine/CorpusFiles.h"

namespace fendrake {
namespace {

using platform::T;
using testing::FakeCatalogue;

// Names no owner, unlike the scripted usp_dbonly. That difference shows in the documented names:
// this one is expected as plain reptq1.
const char* kReptq1 =
    "CREATE PROCEDURE reptq1 AS\r\nselect pub_id, avg(price) as avg_price\r\nfrom titles\r\nwhere price is NOT "
    "NULL\r\ngroup by pub_id\r\norder by pub_id\r\n";
const char* kReptq2 =
    "CREATE PROCEDURE reptq2 AS\r\nselect type, pub_id, titles.title_id, au_ord, ytd_sales\r\nfrom titles, "
    "titleauthor\r\nwhere titles.title_id = titleauthor.title_id\r\n";

class ProcessOnlineTest : public GeneratorTest {
 protected:
  void SetUp() override {
    GeneratorTest::SetUp();
    const char* tmp = std::getenv("TMPDIR");
    // Empty stands for a variable that was not set, and TearDown then unsets it again instead of
    // leaving it empty.
    savedTmp_ = tmp ? tmp : "";
    ::setenv("TMPDIR", temp_.Path().c_str(), 1);
    // Encrypted and without a definition, so the database offers no text for it. Its body can only
    // come from the script file; its parameter is given here as the catalogue would report it.
    auto& byroyalty = db_.Add(CatalogueKind::Procedure, "dbo", "byroyalty", {}, true);
    byroyalty.Parameters = {{U"@percentage", U"int", U"10", false}};
    db_.Add(CatalogueKind::Procedure, "dbo", "reptq1", T(kReptq1));
    db_.Add(CatalogueKind::Procedure, "dbo", "reptq2", T(kReptq2));
    db_.Add(CatalogueKind::Procedure, "dbo", "usp_dbonly", T("create procedure dbo.usp_dbonly as select 1"));
    // The copy is taken at connection time, so a test may change db_ until it starts the pass. The
    // failing server raises before askedFor_ is set, so that member tells whether a connection got
    // as far as naming a database.
    SetCatalogueConnector([this](const ServerLogin& login, const Text& database) -> std::unique_ptr<DatabaseCatalogue> {
      if (login.Server == U"down") throw EngineError(5, T("FakeCatalogue"), T("no route to host"));
      askedFor_ = database;
      return std::make_unique<FakeCatalogue>(db_);
    });
    generator_ = NewGenerator();
    auto& s = generator_->Settings();
    s.ParseProcs = s.ParseTables = s.ParseViews = s.ParseTriggers = s.ParseRDL = true;
    // Switched on so that the first test can see the online pass switch it off.
    s.ParseGeneric = true;
    s.IncludeSource = true;
    // Keeps the source of an encrypted procedure in the model, where the first test inspects it.
    s.HideEncryptedSource = false;
  }
  void TearDown() override {
    // The connector is global and captures this fixture, so it has to be removed before the
    // fixture goes away.
    SetCatalogueConnector({});
    if (savedTmp_.empty()) {
      ::unsetenv("TMPDIR");
    } else {
      ::setenv("TMPDIR", savedTmp_.c_str(), 1);
    }
    generator_.reset();
    GeneratorTest::TearDown();
  }

  // Reads pubs and the first report file of the corpus; false when the
  // corpus is not there.
  bool ReadScripts() {
    const auto pubs = testing::CorpusFolder() / "tsql2000" / "pubs" / "instpubs.sql";
    const auto reports = testing::CorpusFolder() / "reports";
    // Both parts of the corpus are required; with either one missing the calling test skips
    // itself.
    if (!std::filesystem::exists(pubs) || !std::filesystem::is_directory(reports)) return false;
    generator_->SetInputFileName(T(pubs.string()));
    generator_->ProcessFile();
    generator_->Settings().ParseRDL = true;
    for (const auto& entry : std::filesystem::directory_iterator(reports)) {
      if (entry.path().extension() != ".rdl") continue;
      generator_->SetInputFileName(T(entry.path().string()));
      generator_->ProcessFile();
      // One report is enough. Directory order is unspecified, so tests may rely on there being one
      // but not on which it is.
      break;
    }
    return true;
  }

  // Changes the settings only; nothing connects until ProcessOnline runs. The server named "down"
  // is the one the connector refuses.
  void GoOnline(const char* server = "srv") {
    auto& s = generator_->Settings();
    s.OnlineMode = true;
    s.ServerName = T(server);
    s.DBName = U"pubs";
    s.UserName = U"sa";
    s.Password = U"Secr3t";
  }

  // A sorted set, so comparisons do not depend on the order in which procedures were documented.
  std::set<std::string> Procedures() {
    std::set<std::string> names;
    for (const auto& p : *generator_->Context().Model.Current.DocumentedProcedures) names.insert(platform::ToUtf8(p->Name));
    return names;
  }

  // TMPDIR points at this folder during a test, so an export folder left behind there would show
  // up.
  bool TempIsEmpty() const { return std::filesystem::is_empty(temp_.Path()); }

  ScratchFolder temp_{"online-tmp"};
  std::string savedTmp_;
  FakeCatalogue db_;
  Text askedFor_;
  std::unique_ptr<HTMLGenerator> generator_;
};

TEST_F(ProcessOnlineTest, DocumentsTheDatabaseWithTheScriptFilesAnalysis) {
  if (!ReadScripts()) GTEST_SKIP() << testing::NoCorpusAt(testing::CorpusFolder());
  RunModel& model = generator_->Context().Model;
  // The scripts must know reptq3 and the database must not; otherwise the later checks on it would
  // prove nothing.
  ASSERT_TRUE(model.Current.DocumentedProcedures->Find(U"reptq3"));
  // Copies the list of shared pointers before the pass, so that the same objects can be looked for
  // afterwards, not merely equal ones.
  const auto reportsBefore = model.Current.ReportDetails->Members();
  // The report file's report, read with its queries, comes back as it was.
  ASSERT_EQ(reportsBefore.size(), 1u);
  ASSERT_GT(reportsBefore.front()->Count(), 0);
  // A report with everything a copy would lose.
  auto report = model.Current.ReportDetails->Add(U"Sales report");
  report->Execs()->Add(U"dbo.reptq1", U"");
  report->XMLSource = Text(U"<Report/>");
  report->Add(U"DataSet1", U"");
  GoOnline();
  generator_->ProcessOnline();

  EXPECT_EQ(askedFor_, U"pubs");
  // The scripted definitions name their owner; reptq1 and reptq2 keep the
  // database's own text.
  EXPECT_EQ(Procedures(), (std::set<std::string>{"dbo.byroyalty", "dbo.usp_dbonly", "reptq1", "reptq2"}));
  const auto byroyalty = model.Current.DocumentedProcedures->Find(U"dbo.byroyalty");
  ASSERT_TRUE(byroyalty);
  EXPECT_TRUE(byroyalty->Encrypted);
  // The header is put together from the catalogue: bracketed owner and name, then the parameter
  // that SetUp declared. The body follows it from the script file.
  EXPECT_NE(byroyalty->Source.text().find(U"create proc [dbo].[byroyalty]  (@percentage int ) with encryption as  "), Text::npos) << platform::ToUtf8(byroyalty->Source.text());
  bool readsTitleauthor = false;
  for (const auto& source : *byroyalty->DataSources()) readsTitleauthor |= source->ObjectName.find(U"titleauthor") != Text::npos;
  // The fake database gave no body for this procedure, so a table it reads can only be known from
  // the script's analysis.
  EXPECT_TRUE(readsTitleauthor);
  EXPECT_EQ(byroyalty->ParameterDetails()->Count(), 1);
  // The script file's reptq3 stays in the reference set only: no page and
  // no entry in the object index, whose page keys are the database's.
  EXPECT_TRUE(model.Reference.DocumentedProcedures->Find(U"reptq3"));
  ASSERT_TRUE(model.ObjectIndex);
  EXPECT_FALSE(model.ObjectIndex->Find(U"reptq3"));
  const auto entry = model.ObjectIndex->Find(U"dbo.byroyalty");
  ASSERT_TRUE(entry);
  // The key in the index is UTF-8 and the procedure's is not, so one is converted before they are
  // compared.
  EXPECT_EQ(platform::FromUtf8(entry->IndexKey()), byroyalty->IndexKeyString());
  // The reports are the very objects the files gave, queries and all.
  const auto after = model.Current.ReportDetails->Find(U"Sales report");
  // Pointer equality: a rebuilt report with the same name would fail here even with equal
  // contents.
  EXPECT_EQ(after, report);
  EXPECT_EQ(after->Execs()->Count(), 1);
  EXPECT_EQ(after->XMLSource, U"<Report/>");
  EXPECT_EQ(after->Count(), 1);
  EXPECT_EQ(model.Current.ReportDetails->Count(), static_cast<int32_t>(reportsBefore.size()) + 1);
  for (const auto& r : reportsBefore) EXPECT_EQ(model.Current.ReportDetails->Find(r->Name), r);
  // No generic batch of the scripts is documented, and the folder is gone.
  EXPECT_FALSE(generator_->Settings().ParseGeneric);
  EXPECT_TRUE(TempIsEmpty());
  EXPECT_EQ(LogText().find("Secr3t"), std::string::npos);
}

TEST_F(ProcessOnlineTest, FailuresRaiseAndLeaveNoFolder) {
  GoOnline("down");
  try {
    generator_->ProcessOnline();
    FAIL() << "no error";
  } catch (const EngineError& e) {
    // Searching backwards from position 0 can only match at the start, so this tests that the
    // description begins with the given text.
    EXPECT_EQ(e.Description().rfind(U"HTMLGenerator::ProcessOnline::$Error connecting to database [down].  ", 0), 0u)
        << platform::ToUtf8(e.Description());
  }
  GoOnline();
  // The connection works this time, but the server lacks the database; that must raise too and not
  // document an empty one.
  db_.Exists = false;
  EXPECT_THROW(generator_->ProcessOnline(), EngineError);
  db_.Exists = true;
  // A failure that is no catalogue error ends the export half-way.
  db_.Failing.insert(U"reptq1");
  SetCatalogueConnector([this](const ServerLogin&, const Text&) -> std::unique_ptr<DatabaseCatalogue> {
    struct Breaking : FakeCatalogue {
      using FakeCatalogue::FakeCatalogue;
      std::vector<CatalogueObject> Objects(CatalogueKind kind) override {
        // Thrown as a standard exception from the middle of the listing. The caller must still
        // receive an EngineError, and the folder made for the export must be removed on this path
        // as well.
        if (kind == CatalogueKind::Function) throw std::runtime_error("lost the connection");
        return FakeCatalogue::Objects(kind);
      }
    };
    auto broken = std::make_unique<Breaking>();
    // Assigns only the base part, so the entries and failing names arrive while the override stays
    // in force. Inherited constructors do not include the base's copy constructor, hence the
    // default construction first.
    static_cast<FakeCatalogue&>(*broken) = db_;
    return broken;
  });
  EXPECT_THROW(generator_->ProcessOnline(), EngineError);
  EXPECT_TRUE(TempIsEmpty());
}

TEST_F(ProcessOnlineTest, NothingHappensWithoutOnlineModeOrDatabase) {
  if (!ReadScripts()) GTEST_SKIP() << testing::NoCorpusAt(testing::CorpusFolder());
  const auto before = Procedures();
  // The first call runs with online mode off, the second with it on but no database named. Neither
  // may change the procedures read from the scripts, and the second has to say so in the log.
  generator_->ProcessOnline();
  GoOnline();
  generator_->Settings().DBName.clear();
  generator_->ProcessOnline();
  EXPECT_EQ(Procedures(), before);
  EXPECT_TRUE(askedFor_.empty());
  EXPECT_NE(LogText().find("Online mode is set but no database is named"), std::string::npos);
}

TEST_F(ProcessOnlineTest, FirebirdRunIsRefused) {
  generator_->SetDialect(2);
  GoOnline();
  EXPECT_THROW(generator_->ProcessOnline(), EngineError);
  // The settings name a database, so an empty value here shows that the refusal came before any
  // connection was made.
  EXPECT_TRUE(askedFor_.empty());
}

}  // namespace
}  // namespace fendrake

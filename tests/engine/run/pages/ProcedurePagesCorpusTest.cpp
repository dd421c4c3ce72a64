// The procedures of a real database script become pages: every one is
// written, none fails, and no page shows a placeholder it should have
// filled. Skipped when the shared corpus is not there.
#include <filesystem>

#include "engine/run/pages/ProcedurePage.h"
#include "engine/run/RunContext.h"
#include "engine/support/EngineDialect.h"
#include "tests/engine/CorpusFiles.h"
#include "tests/engine/run/GeneratorFixture.h"

namespace {

namespace fs = std::filesystem;
using platform::T;

class ProcedurePagesCorpusTest : public GeneratorTest {};

TEST_F(ProcedurePagesCorpusTest, AdventureWorksProceduresBecomePages) {
  const fs::path script = fendrake::testing::CorpusFolder() / "tsql2005" / "adventureworks" / "instawdb.sql";
  if (!fs::exists(script)) GTEST_SKIP() << fendrake::testing::NoCorpusAt(script);
  UseInstallationCopy();
  auto generator = NewGenerator();
  ASSERT_TRUE(generator->InitOK());
  ScratchFolder out("proc-corpus-pages");
  auto& settings = generator->Settings();
  settings.ParseProcs = settings.ParseTables = settings.ParseViews = settings.ParseFunctions = true;
  settings.HTMLOutput = settings.IncludeSource = true;
  settings.DestinationPath = platform::PathText(out.Path());
  generator->SetDialect(fendrake::kDialectSqlServer2005);
  generator->SetInputFileName(platform::PathText(script));
  generator->ProcessFile();

  auto& procedures = *generator->Context().Model.Current.DocumentedProcedures;
  ASSERT_GT(procedures.Count(), 5);
  for (const auto& proc : procedures) {
    fendrake::WriteProcHTML(*generator, proc->Name, proc->HTMLFileName(), proc->Override, *proc);
    const auto page = platform::ReadFileBytes(out.Path() / platform::ToUtf8(proc->HTMLFileName()));
    ASSERT_TRUE(page.has_value()) << platform::ToUtf8(proc->Name);
    EXPECT_NE(page->find("<h1 class=\"clsObjectName\">"), std::string::npos);
    // Only the menu placeholders may be left until the frame fills them.
    for (const char* placeholder : {"##Template", "##spTemplate", "##StyleSheet"}) {
      EXPECT_EQ(page->find(placeholder), std::string::npos) << platform::ToUtf8(proc->Name) << ": " << placeholder;
    }
  }
}

}  // namespace

// A file-size limit meets the console's run as a full disk does: the write
// that would pass it fails with the system's reason, the run ends as a
// failure that names the page, and what an earlier run wrote in its place
// stays; the program is never killed by the limit's signal with a page cut
// half-way. The real program runs under the limit, as a shell's ulimit -f
// would start it.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/ScratchFolder.h"
#include "tests/console/CorpusProject.h"
#include "tests/console/LimitedConsole.h"

namespace {

namespace fs = std::filesystem;

constexpr rlim_t kFileSize = rlim_t{64} << 10;

using console::testing::ReadAll;

// big.sql: dbo.Big, whose long comment makes its source page larger than
// the limit, then dbo.Small.
void WriteBigAndSmall(const fs::path& source) {
  std::ofstream sql(source / "big.sql", std::ios::binary);
  sql << "CREATE PROCEDURE dbo.Big AS\r\n";
  for (int line = 0; line < 2000; ++line) sql << "-- a line of notes on what dbo.Big does, " << line << "\r\n";
  sql << "SELECT 1 AS one\r\nGO\r\nCREATE PROCEDURE dbo.Small AS SELECT 2 AS two\r\nGO\r\n";
}

TEST(ConsoleFileSizeLimitTest, APageOverTheLimitFailsTheRunWithItsReason) {
  ScratchFolder scratch("file-size-limit");
  const fs::path source = scratch.Path() / "source";
  const fs::path output = scratch.Path() / "output";
  fs::create_directories(source);
  fs::create_directories(output);
  WriteBigAndSmall(source);
  std::ofstream(output / "1_1.html_src.html", std::ios::binary) << "an earlier run's page";
  const fs::path project = console::testing::WriteCorpusProject(scratch.Path(), source, "big.sql", "0", output);
  const fs::path log = scratch.Path() / "run.log";
  const fs::path said = scratch.Path() / "said.txt";
  const int status = console::testing::RunLimited(RLIMIT_FSIZE, kFileSize, project, output, log, said);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 2) << ReadAll(said);
  EXPECT_NE(ReadAll(said).find("1 pages could not be written."), std::string::npos) << ReadAll(said);
  EXPECT_NE(ReadAll(log).find("/1_1.html_src.html] could not be written: File too large."), std::string::npos)
      << ReadAll(log);
  EXPECT_NE(ReadAll(log).find("dbo.Big (Stored procedures)"), std::string::npos) << ReadAll(log);
  EXPECT_EQ(ReadAll(output / "1_1.html_src.html"), "an earlier run's page");
  EXPECT_NE(ReadAll(output / "1_2.html").find("dbo.Small"), std::string::npos);
}

// The XML document holds what the run read whatever became of a page: a
// source page that cannot be written leaves its source in the document, and
// a document that cannot be written whole leaves the earlier one in place,
// never one without the source of the object whose page failed.
TEST(ConsoleFileSizeLimitTest, TheXMLDocumentShowsTheSourceOfAFailedPageOrStaysAsItWas) {
  const struct {
    const char* name;
    rlim_t limit;
    bool pageBlocked;  // a folder where the source page goes
    bool earlierStays;
  } cases[] = {
      {"limit", kFileSize, false, true},
      {"blocked", RLIM_INFINITY, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder scratch(std::string("file-size-limit-xml-") + c.name);
    const fs::path source = scratch.Path() / "source";
    const fs::path output = scratch.Path() / "output";
    fs::create_directories(source);
    fs::create_directories(output);
    WriteBigAndSmall(source);
    if (c.pageBlocked) fs::create_directories(output / "1_1.html_src.html");
    std::ofstream(output / "Corpus.chm.xml", std::ios::binary) << "an earlier run's document";
    const fs::path project =
        console::testing::WriteCorpusProject(scratch.Path(), source, "big.sql", "0", output, {{"XML", "1"}});
    const fs::path log = scratch.Path() / "run.log";
    const fs::path said = scratch.Path() / "said.txt";
    const int status = console::testing::RunLimited(RLIMIT_FSIZE, c.limit, project, output, log, said);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 2) << ReadAll(said);
    EXPECT_NE(ReadAll(said).find("1 pages could not be written."), std::string::npos) << ReadAll(said);
    const std::string document = ReadAll(output / "Corpus.chm.xml");
    if (c.earlierStays) {
      EXPECT_EQ(document, "an earlier run's document");
      EXPECT_NE(ReadAll(said).find("The output step CompileXMLOutput failed: The file ["), std::string::npos)
          << ReadAll(said);
    } else {
      EXPECT_NE(document.find("dbo.Big does, 1999"), std::string::npos) << document.substr(0, 4096);
      EXPECT_NE(document.find("dbo.Small"), std::string::npos);
    }
  }
}

}  // namespace

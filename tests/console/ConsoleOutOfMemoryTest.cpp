// Running out of memory ends the console's run with its message and exit
// code 1, never an abort: the real program runs under a small address-space
// limit on a script far larger than the limit allows.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/OutOfMemory.h"
#include "tests/ScratchFolder.h"
#include "tests/console/CorpusProject.h"
#include "tests/console/LimitedConsole.h"

namespace {

namespace fs = std::filesystem;

constexpr rlim_t kAddressSpace = rlim_t{512} << 20;

using console::testing::ReadAll;

TEST(ConsoleOutOfMemoryTest, TheRunEndsWithItsMessageAndExitCodeOne) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer reserves more address space than the limit";
#endif
  ScratchFolder scratch("out-of-memory");
  const fs::path source = scratch.Path() / "source";
  fs::create_directories(source);
  {
    // One line of SQL, read as a generic batch: its text and what is read
    // from it need many times its size.
    std::ofstream sql(source / "huge.sql", std::ios::binary);
    const std::string piece = "SELECT a, b, c FROM t WHERE x = 1 AND y = 'text' UNION ALL ";
    for (size_t written = 0; written < (size_t{48} << 20); written += piece.size()) sql << piece;
    sql << "SELECT 1\n";
  }
  const fs::path output = scratch.Path() / "output";
  fs::create_directories(output);
  const fs::path project = console::testing::WriteCorpusProject(scratch.Path(), source, "huge.sql", "3", output, {{"Generic", "1"}});
  const fs::path log = scratch.Path() / "run.log";
  const fs::path said = scratch.Path() / "said.txt";
  const int status = console::testing::RunLimited(RLIMIT_AS, kAddressSpace, project, output, log, said);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 1) << ReadAll(said);
  EXPECT_NE(ReadAll(said).find(platform::kOutOfMemoryMessage), std::string::npos) << ReadAll(said);
  EXPECT_NE(ReadAll(log).find(platform::kOutOfMemoryMessage), std::string::npos) << ReadAll(log);
}

}  // namespace

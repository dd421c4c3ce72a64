// One file of a compiled help file stored anew, uncompressed: the help file
// lister reads the new content and every other file as before, and the
// file can be put back byte for byte; a file that is not a help file, or a
// name its directory does not list, changes nothing (skipped without the
// help compiler).
#include "engine/run/help/CompiledHelpFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Paths.h"
#include "platform/Process.h"
#include "tests/CompiledHelpIndex.h"
#include "tests/ScratchFolder.h"

namespace fendrake {
namespace {

namespace fs = std::filesystem;

// A help file of two pages compiled in scratch, or nothing without the
// help compiler.
std::optional<fs::path> CompiledHelp(const ScratchFolder& scratch) {
  std::ofstream(scratch / "a.html") << "<html><head><title>Orders</title></head><body>OrderedOn</body></html>";
  std::ofstream(scratch / "b.html") << "<html><head><title>Other</title></head><body>Orders OrderedOn</body></html>";
  std::ofstream(scratch / "p.hhp") << "[OPTIONS]\r\nCompiled file=p.chm\r\nFull-text search=Yes\r\n"
                                      "Title=p\r\n\r\n[FILES]\r\na.html\r\nb.html\r\n";
  platform::ProcessOptions options;
  options.captureOutput = true;
  options.workingDirectory = scratch.Path();
  const auto run = platform::RunProcess({"chmcmd", "p.hhp"}, options);
  if (!run.started || run.exitCode != 0 || !fs::is_regular_file(scratch / "p.chm")) return std::nullopt;
  return scratch / "p.chm";
}

std::string Extracted(const fs::path& help, const std::string& name, const ScratchFolder& scratch) {
  const fs::path target = scratch / "extracted";
  fs::remove(target);
  compiled_help::Chmls({"extract", help.string(), name, target.string()}, scratch.Path());
  return platform::ReadFileBytes(target).value_or("(not extracted)");
}

TEST(CompiledHelpFileTest, AFileStoredUncompressedReadsBackAndCanBePutBack) {
  ScratchFolder scratch("compiled-help-file");
  const std::optional<fs::path> help = CompiledHelp(scratch);
  if (!help) GTEST_SKIP() << "chmcmd is not installed (scripts/install-deps)";
  const std::string before = platform::ReadFileBytes(*help).value_or("");
  const std::string other = Extracted(*help, "/b.html", scratch);
  CompiledHelpFile file(*help);
  std::string why;
  ASSERT_TRUE(file.StoreUncompressed("/a.html", "<html>stored anew</html>", why)) << why;
  EXPECT_EQ(Extracted(*help, "/a.html", scratch), "<html>stored anew</html>");
  EXPECT_EQ(Extracted(*help, "/b.html", scratch), other);
  ASSERT_TRUE(file.Restore());
  EXPECT_EQ(platform::ReadFileBytes(*help).value_or(""), before);
}

TEST(CompiledHelpFileTest, WhatCannotBeStoredChangesNothing) {
  ScratchFolder scratch("compiled-help-file-not");
  const std::optional<fs::path> help = CompiledHelp(scratch);
  if (!help) GTEST_SKIP() << "chmcmd is not installed (scripts/install-deps)";
  const fs::path page = scratch / "a.html";
  struct Case {
    fs::path file;
    const char* name;
    const char* why;
  } cases[] = {
      {page, "/a.html", "it is not a compiled help file"},
      {*help, "/absent.html", "its directory does not list the file"},
      {scratch / "missing.chm", "/a.html", "it could not be opened"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string() + " " + c.name);
    const auto before = platform::ReadFileBytes(c.file);
    CompiledHelpFile file(c.file);
    std::string why;
    EXPECT_FALSE(file.StoreUncompressed(c.name, "x", why));
    EXPECT_EQ(why, c.why);
    EXPECT_EQ(platform::ReadFileBytes(c.file), before);
  }
}

}  // namespace
}  // namespace fendrake

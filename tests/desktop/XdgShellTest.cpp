// The desktop's opener as the programs start it: an xdg-open on PATH that
// ends with a failure is reported once it ends, one that succeeds is not,
// and without any the opener does not start.
#include <QCoreApplication>
#include <QEventLoop>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "desktop/qt/QtPorts.h"
#include "tests/ScratchFolder.h"

namespace desktop::testing {
namespace {

namespace fs = std::filesystem;

// PATH holds only a folder with the given xdg-open script (none when
// empty); the caller's PATH comes back afterwards.
class PathWithOpener {
 public:
  PathWithOpener(const fs::path& folder, const std::string& script) : saved_(std::getenv("PATH")) {
    fs::create_directories(folder);
    if (!script.empty()) {
      std::ofstream(folder / "xdg-open") << "#!/bin/sh\n" << script << "\n";
      fs::permissions(folder / "xdg-open", fs::perms::owner_all);
    }
    ::setenv("PATH", folder.c_str(), 1);
  }
  ~PathWithOpener() { ::setenv("PATH", saved_.c_str(), 1); }

 private:
  std::string saved_;
};

// Lets the window's thread run until every opener has ended.
void UntilOpenersEnd(const qt::XdgShell& shell) {
  while (shell.Running() > 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  QCoreApplication::processEvents();
}

TEST(XdgShellTest, AnOpenerThatFailsIsReportedWhenItEnds) {
  ASSERT_NE(QCoreApplication::instance(), nullptr) << "the test program's QApplication";
  ScratchFolder scratch("xdg-shell");
  struct Case {
    const char* script;  // "": no xdg-open at all
    bool starts;
    bool reported;
  };
  const Case cases[] = {
      {"exit 0", true, false},
      {"exit 4", true, true},  // xdg-open's "the action failed"
      {"kill -9 $$", true, true},
      {"", false, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const PathWithOpener path(scratch / ("bin" + std::to_string(++n)), c.script);
    qt::XdgShell shell;
    int reports = 0;
    EXPECT_EQ(shell.Open(U"/nowhere/page.html", [&] { ++reports; }), c.starts);
    UntilOpenersEnd(shell);
    EXPECT_EQ(reports, c.reported ? 1 : 0);
  }
}

}  // namespace
}  // namespace desktop::testing

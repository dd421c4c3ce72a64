// The wizard's source-file tree over a generated folder of 20,000 SQL files
// (200 folders of 100): building the tree, ticking it all and collecting the
// ticks for a run; and the external list's wildcard expansion.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "desktop/form/SystemPorts.h"
#include "desktop/wizard/ProjectRoutines.h"
#include "engine/run/ExternalFileList.h"
#include "engine/run/source/FilePattern.h"
#include "platform/Paths.h"

namespace {

namespace fs = std::filesystem;
using namespace desktop;

// Times the wizard's file tree, the collecting of its ticks, the expansion of a wildcard list and
// a single pattern match, all without a window. Stub ports give fixed answers, and BenchWizard
// joins them to a Wizard and its ProjectRoutines, set to read the generated folder. That folder is
// written on first use and shared by the cases that need files.
struct NoMessages : form::MessageBoxPort {
  form::MessageAnswer Show(const form::MessageRequest&) override { return form::MessageAnswer::No; }
};
struct NoDialog : form::FileDialogPort {
  std::optional<platform::Text> Show(const form::FileDialogRequest&) override { return std::nullopt; }
};
struct NoPump : form::PumpPort {
  void LetHostRun() override {}
};
struct NoWindow : form::WindowPort {
  void Show() override {}
  bool IsVisible() override { return true; }
  void Repaint() override {}
  void SetBusy(bool) override {}
  void Close() override {}
};
struct NoShell : form::ShellPort {
  bool Open(const platform::Text&, std::function<void()>) override { return true; }
};
struct NoEngine : form::EngineFactoryPort {
  std::shared_ptr<fendrake::Parser> CreateParser() override { return nullptr; }
};

// The static local writes the files once per process; the process id keeps two runs at the same
// time apart.
const fs::path& Generated() {
  static const fs::path root = [] {
    const fs::path path = fs::temp_directory_path() / ("cartalune-bench-tree-" + std::to_string(::getpid()));
    for (int folder = 0; folder < 200; ++folder) {
      const fs::path sub = path / ("folder" + std::to_string(folder));
      fs::create_directories(sub);
      for (int file = 0; file < 100; ++file) {
        // Odd numbers become .sql and even ones .txt, so each folder holds 50 of each:
        // report_0.txt, report_1.sql and so on.
        std::ofstream(sub / ("report_" + std::to_string(file) + (file % 2 ? ".sql" : ".txt"))) << "SELECT 1\n";
      }
    }
    // A handler for atexit must be a lambda without captures, so the path is built again from the
    // same process id. The error code keeps a failed removal from throwing during exit.
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(fs::temp_directory_path() / ("cartalune-bench-tree-" + std::to_string(::getpid())), ec);
    });
    return path;
  }();
  return root;
}

struct BenchWizard {
  form::StoreSettings settings;
  NoMessages messages;
  NoDialog dialog;
  form::SystemClock clock;
  NoPump pump;
  NoWindow window;
  NoShell shell;
  form::ShellHelp help{shell};
  NoEngine engine;
  // Members are built in the order declared, so the ports must stand above the wizard that is
  // given them, and the wizard above the routines.
  wizard::Wizard w{form::Ports{settings, messages, dialog, clock, pump, window, shell, help, engine}, {}};
  wizard::ProjectRoutines p{w};

  BenchWizard() {
    w.SetProjectRoutines(&p);
    auto& c = w.Controls();
    c.chkSourceDir.SetValue(true);
    // Both file types are needed to reach all 20,000 files, and recursion too, since they lie only
    // in subfolders.
    c.chkSQL.SetValue(1);
    c.chkTXT.SetValue(1);
    c.chkRecurse.SetValue(1);
    c.edtDirectory.SetText(platform::PathText(Generated()));
    w.State().mstrSourceFolder = c.edtDirectory.Text();
  }
};

void BM_BuildFolderTree(benchmark::State& state) {
  BenchWizard b;
  for (auto _ : state) {
    b.p.BuildFolderTree();
    benchmark::DoNotOptimize(b.w.Controls().ctlFileView.NodeCount());
  }
  state.SetItemsProcessed(state.iterations() * 20000);
}
BENCHMARK(BM_BuildFolderTree)->Unit(benchmark::kMillisecond);

void BM_TickAllAndCollect(benchmark::State& state) {
  BenchWizard b;
  b.p.BuildFolderTree();
  for (auto _ : state) {
    // Unticking first gives each pass a real change to make; otherwise the node would already be
    // ticked from the pass before.
    b.w.Controls().ctlFileView.UserCheck(0, false);
    b.w.Controls().ctlFileView.UserCheck(0, true);
    // Emptied so that a pass does not start with the files collected by the last one.
    b.w.State().mobjSelectedFiles->RemoveAll();
    b.p.CollectSelectedFiles(0);
    benchmark::DoNotOptimize(b.w.State().mobjSelectedFiles->Count());
  }
  state.SetItemsProcessed(state.iterations() * 20000);
}
BENCHMARK(BM_TickAllAndCollect)->Unit(benchmark::kMillisecond);

void BM_ExpandWildcard(benchmark::State& state) {
  const fs::path list = Generated() / "list.txt";
  {
    // The inner block closes the stream, so the list is fully on disk before the first read.
    std::ofstream out(list);
    for (int folder = 0; folder < 200; ++folder) out << "folder" << folder << "/rep*.sq\r\n";
  }
  for (auto _ : state) {
    auto files = fendrake::ReadExternalFileList(platform::PathText(list), platform::PathText(Generated()),
                                                [](const platform::Text&) {});
    benchmark::DoNotOptimize(files->Count());
  }
  // Counts the files lying in the listed folders, not the entries returned.
  state.SetItemsProcessed(state.iterations() * 20000);
}
BENCHMARK(BM_ExpandWildcard)->Unit(benchmark::kMillisecond);

void BM_PatternSelects(benchmark::State& state) {
  const platform::Text pattern = U"rep*.sq";
  const platform::Text name = U"report_1234.sql";
  for (auto _ : state) benchmark::DoNotOptimize(fendrake::PatternSelects(pattern, name));
}
BENCHMARK(BM_PatternSelects);

}  // namespace

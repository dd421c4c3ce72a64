#include "quarlen/PdfRender.h"

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "platform/FileReplacement.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "quarlen/Book.h"

namespace quarlen {

namespace fs = std::filesystem;

namespace {

constexpr char kBookFile[] = "output.tmp";
constexpr char kRenderScript[] = "quarlen_render.py";

bool NonEmptyFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec) && fs::file_size(path, ec) > 0 && !ec;
}

fs::path ProgramFolder() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self.parent_path();
}

std::string Joined(const BookBounds& bounds) {
  std::string text;
  for (const std::size_t bound : bounds) text += (text.empty() ? "" : ",") + std::to_string(bound);
  return text;
}

// Renders the book, cut at bounds, into the new file of pdf; true when it
// holds a PDF.
bool Render(const RenderTools& tools, const fs::path& folder, const BookBounds& bounds,
            const platform::FileReplacement& pdf, std::ostream& out) {
  if (tools.Python.empty()) {
    out << "weasyprint is not installed.\n";
    return false;
  }
  std::vector<std::string> argv = tools.Python;
  for (const std::string& arg : {tools.Script.string(), std::string("--parts"), Joined(bounds),
                                 (folder / kBookFile).string(), pdf.TemporaryPath().string(),
                                 std::to_string(kMaxResourceBytes), folder.string(),
                                 tools.InstallationFolder.string()}) {
    argv.push_back(arg);
  }
  platform::ProcessOptions options;
  options.captureOutput = true;
  // The renderer and the processes it starts for the book's parts stay in
  // this program's group: ending it at its time limit ends them all.
  options.ownGroup = false;
  const auto result = platform::RunProcess(argv, options);
  out << result.output;
  if (!result.started) out << "weasyprint could not be started.\n";
  return result.started && result.exitCode == 0 && NonEmptyFile(pdf.TemporaryPath());
}

}  // namespace

std::vector<std::string> ScriptInterpreter(const fs::path& script) {
  const auto bytes = platform::ReadFileBytes(script);
  std::vector<std::string> words;
  if (bytes && bytes->rfind("#!", 0) == 0) {
    const std::string line = bytes->substr(2, bytes->find('\n') - 2);
    std::size_t at = 0;
    while ((at = line.find_first_not_of(" \t\r", at)) != std::string::npos) {
      const std::size_t end = line.find_first_of(" \t\r", at);
      words.push_back(line.substr(at, end - at));
      at = end;
    }
  }
  if (words.empty()) words.push_back("python3");
  return words;
}

RenderTools InstalledRenderTools() {
  RenderTools tools;
  const std::string weasyprint = platform::FindOnPath("weasyprint");
  if (!weasyprint.empty()) tools.Python = ScriptInterpreter(weasyprint);
  tools.InstallationFolder = ProgramFolder();
  tools.Script = tools.InstallationFolder / kRenderScript;
  tools.Cut.Parts = 2 * std::max(1u, std::thread::hardware_concurrency());
  return tools;
}

int RunQuarlen(const std::vector<std::string>& args, std::ostream& out, const RenderTools& tools) {
  if (args.size() != 3) {
    out << "usage: quarlen XML PDF SIZE\n";
    return 2;
  }
  const auto size = PageSizeCss(args[2]);
  if (!size) {
    out << "The page size [" << args[2] << "] is not supported: use Letter, Legal or A4.\n";
    return 2;
  }
  std::error_code ec;
  const fs::path folder = fs::current_path(ec);
  BookPlan plan;
  try {
    plan = PlanBook(folder, args[0], out);
  } catch (const std::runtime_error& error) {
    out << error.what() << "\n";
    return 1;
  }
  out << "The book holds " << plan.PageIds.size() << " pages.\n";
  BookBounds bounds;
  if (!platform::WriteFileBytes(folder / kBookFile, RenderBook(plan, folder, *size, out, &bounds, tools.Cut))) {
    out << "The book [" << kBookFile << "] could not be written.\n";
    return 1;
  }
  platform::FileReplacement pdf(folder / args[1]);
  if (!Render(tools, folder, bounds, pdf, out) || !pdf.Commit()) {
    out << "No PDF was written.\n";
    return 1;
  }
  out << "The PDF [" << args[1] << "] was written.\n";
  return 0;
}

}  // namespace quarlen

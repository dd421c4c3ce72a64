#include "quarlen/PdfRender.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <thread>

#include "platform/EngineError.h"
#include "platform/FileReplacement.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/PrivateFolder.h"
#include "platform/Process.h"
#include "quarlen/Book.h"

namespace quarlen {

namespace fs = std::filesystem;

namespace {

constexpr char kBookFile[] = "output.tmp";
constexpr char kRenderScript[] = "quarlen_render.py";
// How the renderer's warnings begin (what it left out of the PDF).
constexpr char kWarning[] = "WARNING:";
// The renderer's exit code when the PDF, or a file it is made of, could not
// be written; its last line is then the system's reason.
constexpr int kNotWritten = 73;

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

// The last line a program printed, without its line break ("" for none).
std::string LastLine(const std::string& output) {
  const std::size_t end = output.find_last_not_of(" \t\r\n");
  if (end == std::string::npos) return {};
  const std::size_t newline = output.find_last_of("\r\n", end);
  const std::size_t start = newline == std::string::npos ? 0 : newline + 1;
  return output.substr(start, end + 1 - start);
}

std::string SystemReason(int error) { return std::strerror(error != 0 ? error : EIO); }

// Writes the book; "" when written, else why not.
std::string WriteBook(const fs::path& path, const std::string& book) {
  platform::FileReplacement file(path, book.size());
  if (file.Write(book) && file.Commit()) return {};
  return "the book [" + path.filename().string() + "] could not be written: " + SystemReason(file.Error());
}

// Renders the book, cut at bounds, into the new file of pdf (named name);
// "" when it holds a PDF, else why not.
std::string Render(const RenderTools& tools, const fs::path& folder, const BookBounds& bounds,
                   const platform::FileReplacement& pdf, const std::string& name, std::ostream& out) {
  if (tools.Python.empty()) return "weasyprint is not installed";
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
  // weasyprint keeps a folder of fonts in the temporary folder and leaves it
  // there when its process ends without tidying up, as every part does: one
  // such folder per PDF, for ever. A private temporary folder of the
  // renderer's own goes with everything in it once the renderer has ended.
  std::optional<platform::PrivateFolder> scratch;
  try {
    scratch.emplace("cartalune-render-");
    options.environment.push_back("TMPDIR=" + scratch->Path().string());
  } catch (const platform::EngineError&) {
    // No private folder: the renderer uses the usual one.
  }
  const auto result = platform::RunProcess(argv, options);
  out << result.output;
  if (!result.started) return "weasyprint could not be started";
  if (result.exitCode != 0) {
    // Its own last words say why (a Python error names the system's
    // reason), unless it was ended before it could say so.
    const std::string said = LastLine(result.output);
    if (said.empty() || said.rfind(kWarning, 0) == 0) {
      return "weasyprint ended with error code " + std::to_string(result.exitCode);
    }
    if (result.exitCode == kNotWritten) return "the PDF [" + name + "] could not be written: " + said;
    return said;
  }
  if (!NonEmptyFile(pdf.TemporaryPath())) return "weasyprint wrote an empty PDF";
  return {};
}

// Why the PDF cannot take its place whatever is rendered: "" when it can.
// Only a folder stops the rename; anything else there is replaced.
std::string BlockedPlace(const fs::path& target, const std::string& name) {
  std::error_code ec;
  if (fs::is_directory(fs::symlink_status(target, ec))) return "[" + name + "] is a folder";
  return {};
}

// The last line the engine reports, with the reason (no period doubled).
int NotWritten(std::ostream& out, std::string reason) {
  while (!reason.empty() && (reason.back() == '.' || reason.back() == ' ')) reason.pop_back();
  out << "No PDF was written: " << reason << ".\n";
  return 1;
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
  // Each page file of the contents is a topic; the PDF's pages are counted
  // by the renderer once it has laid them out.
  out << "The book holds " << plan.PageIds.size() << " topics.\n";
  const fs::path target = folder / args[1];
  if (const std::string blocked = BlockedPlace(target, args[1]); !blocked.empty()) return NotWritten(out, blocked);
  BookBounds bounds;
  if (const std::string failed = WriteBook(folder / kBookFile, RenderBook(plan, folder, *size, out, &bounds, tools.Cut));
      !failed.empty()) {
    return NotWritten(out, failed);
  }
  // Never in the PDF's place: an ended render leaves nothing there, and an
  // earlier PDF is replaced only by a complete one.
  platform::FileReplacement pdf(target, platform::FileReplacement::Beside{});
  if (!pdf.Good()) return NotWritten(out, "no new file could be made in the output folder: " + SystemReason(pdf.Error()));
  if (const std::string failed = Render(tools, folder, bounds, pdf, args[1], out); !failed.empty()) {
    return NotWritten(out, failed);
  }
  if (!pdf.Commit()) {
    return NotWritten(out, "the PDF could not take the place of [" + args[1] + "]: " + SystemReason(pdf.Error()));
  }
  out << "The PDF [" << args[1] << "] was written.\n";
  return 0;
}

}  // namespace quarlen

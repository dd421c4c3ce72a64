#include "quarlen/PdfRender.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/Process.h"
#include "quarlen/Book.h"

namespace quarlen {

namespace fs = std::filesystem;

namespace {

constexpr char kBookFile[] = "output.tmp";

bool WriteBook(const fs::path& path, const std::string& book) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(book.data(), static_cast<std::streamsize>(book.size()));
  return static_cast<bool>(out.flush());
}

bool NonEmptyFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec) && fs::file_size(path, ec) > 0 && !ec;
}

}  // namespace

int RunQuarlen(const std::vector<std::string>& args, std::ostream& out) {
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
  if (!WriteBook(folder / kBookFile, RenderBook(plan, folder, *size, out))) {
    out << "The book [" << kBookFile << "] could not be written.\n";
    return 1;
  }
  const fs::path pdf = folder / args[1];
  fs::remove(pdf, ec);
  platform::ProcessOptions options;
  options.captureOutput = true;
  const auto result = platform::RunProcess(
      {"weasyprint", "-e", "utf-8", "-u", folder.string() + "/", kBookFile, args[1]}, options);
  out << result.output;
  if (!result.started) out << "weasyprint could not be started.\n";
  if (!NonEmptyFile(pdf)) {
    out << "No PDF was written.\n";
    return 1;
  }
  out << "The PDF [" << args[1] << "] was written.\n";
  return 0;
}

}  // namespace quarlen

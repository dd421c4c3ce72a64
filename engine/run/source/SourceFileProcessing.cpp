#include "engine/run/source/SourceFileProcessing.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/run/source/BatchAnalysis.h"
#include "engine/run/source/ReportFileReader.h"
#include "engine/run/SupportContact.h"
#include "engine/support/Batches.h"
#include "engine/support/modErrorHandler.h"
#include "platform/HostHook.h"
#include "platform/Paths.h"

namespace fendrake {
namespace {

using platform::LetHostRun;
using platform::T;

constexpr size_t kChunkSize = 4096;
constexpr char32_t kFileErrorTitle[] = U"Cartalune Internal Exception";

// The splitter's progress goes out as the generator's own Status event.
class StatusRelay : public BatchesEvents {
 public:
  explicit StatusRelay(RunContext& run) : run_(run) {}
  void Status(const Text& text) override { run_.Events().Status(text); }

 private:
  RunContext& run_;
};

Text GroupedNumber(uint64_t value) {
  std::string digits = std::to_string(value);
  for (int pos = static_cast<int>(digits.size()) - 3; pos > 0; pos -= 3) digits.insert(pos, ",");
  return T(digits);
}

Text ExtensionOf(const Text& path) {
  const size_t dot = path.rfind(U'.');
  if (dot == Text::npos) return {};
  return platform::LowerAscii(path.substr(dot + 1));
}

// Reads the file in chunks, giving the host a turn as it goes; the bytes
// are decoded once at the end, as the text policy needs the whole file.
Text ReadSourceText(RunContext& run) {
  const auto path = platform::MapPath(run.InputFileName);
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (!ec && size > kMaxSourceFileBytes) {
    throw EngineError(platform::kErrOverflow, T("HTMLGenerator"),
                      T("The file is larger than ") + GroupedNumber(kMaxSourceFileBytes) + T(" bytes and is not read."));
  }
  std::ifstream in(path, std::ios::binary);
  if (!in || std::filesystem::is_directory(path, ec)) {
    throw EngineError(platform::kErrFileNotFound, T("HTMLGenerator"), T("File not found"));
  }
  std::string bytes;
  std::string pending;
  std::vector<char> chunk(kChunkSize);
  for (uint64_t i = 0; in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0; ++i) {
    if (i % 5 == 1) LetHostRun();
    if (i % 100 == 1) {
      run.Events().Status(T("Read ") + GroupedNumber((i + 1) * kChunkSize) + T(" bytes from source."));
      bytes += pending;
      pending.clear();
      LetHostRun();
    }
    pending.append(chunk.data(), static_cast<size_t>(in.gcount()));
    if (bytes.size() + pending.size() > kMaxSourceFileBytes) break;  // grew while being read
  }
  bytes += pending;
  return platform::DecodeBytes(bytes);
}

Text PreparedText(RunContext& run, const Text& raw) {
  Text text = T(" \r\n");
  text.reserve(raw.size() + 3);
  const Text tab(static_cast<size_t>(std::max(run.SpaceCount, 1)), U' ');
  for (char32_t c : raw) {
    if (c == U'\t') {
      text += tab;
    } else {
      text += c;
    }
  }
  return text;
}

void ProcessBatches(RunContext& run, const Batches& batches) {
  const int32_t total = batches.Count();
  int32_t done = 0;
  int32_t quiet = 0;
  for (const BatchPtr& batch : batches.Items()) {
    if (run.Settings.RequestAbort || run.State.StopProcessing) break;
    run.State.ResetForBatch(run.CaseSensitive);
    run.Events().FilePercentage(PercentDone(done, total));
    LetHostRun();
    ++done;
    WriteLog(T("Processing batch [") + platform::ToText(done) + T("] of [") + platform::ToText(total) +
                 T("] in file [") + run.InputFileName + T("]."),
             2);
    AnalyseBatch(run, batch->SQL);
    if (!run.State.CurrentObjectName.empty()) {
      quiet = 0;
    } else if (quiet % 6 == 5) {
      run.Events().Status(T("Searching file for configured objects... "));
      LetHostRun();
    } else {
      ++quiet;
    }
  }
}

void ProcessSqlFile(RunContext& run) {
  const Text raw = ReadSourceText(run);
  run.Events().Status(T("Preparing source file ... "));
  WriteLog(T("Preparing source file [") + run.InputFileName + T("]"), 1);
  LetHostRun();
  Text text = PreparedText(run, raw);
  LetHostRun();
  MaskCommentQuotes(run, text);
  LetHostRun();
  run.Events().FilePercentage(0);
  LetHostRun();
  run.Events().Status(T("Searching for batches ... "));
  LetHostRun();
  StatusRelay relay(run);
  Batches batches;
  batches.SetEvents(&relay);
  batches.Split(text, run.InputFileName);
  LetHostRun();
  run.Events().Status(T("Searching batch for configured objects... "));
  LetHostRun();
  ProcessBatches(run, batches);
}

// Report definition files are read only when the run asks for them.
void ProcessReportFile(RunContext& run) {
  if (run.Settings.ParseRDL) ReadReportFile(run);
}

void ReportFileError(RunContext& run, int32_t number, const Text& description) {
  const Text prefix = T("HTMLGenerator::ProcessFile::");
  LogError(number, prefix, prefix + description + T(":: File: ") + run.FileName);
  if (run.Settings.SilentMode) return;
  if (!run.BatchDeclined) {
    run.ShowMessage(T("Cartalune encountered an error processing file [") + run.FileName + T("].\r\n\r\n") +
                        T("Please contact Veltrane technical support (") + kSupportAddress +
                        T(") with the following details: \r\n\r\n") + description + T("\r\n\r\n") +
                        T("Do you wish to continue processing with the next file?"),
                    kMsgYesNo + kMsgCritical, kFileErrorTitle);
    return;
  }
  run.Events().AbortProcessing(true);
}

}  // namespace

int32_t PercentDone(int64_t k, int64_t n) {
  if (n <= 0) return 0;
  return static_cast<int32_t>(std::nearbyint(static_cast<double>(k) * 100.0 / static_cast<double>(n)));
}

bool ProcessFile(RunContext& run) {
  bool read = true;
  try {
    run.Events().FilePercentage(0);
    LetHostRun();
    run.Events().Status(T("Reading source file ... "));
    WriteLog(T("Reading source file [") + run.InputFileName + T("]"), 1);
    LetHostRun();
    const Text extension = ExtensionOf(run.InputFileName);
    if (extension == U"rdl" || extension == U"xml") {
      ProcessReportFile(run);
    } else {
      read = false;
      ProcessSqlFile(run);
      read = true;
    }
  } catch (const EngineError& error) {
    ReportFileError(run, error.Number(), error.Description());
  } catch (const std::exception& error) {
    ReportFileError(run, platform::kErrInvalidCall, platform::FromUtf8(error.what()));
  }
  run.Events().FilePercentage(100);
  LetHostRun();
  return read;
}

int32_t ProcessFiles(RunContext& run, const Attributes& files) {
  auto& captions = run.Model.StandardSectionCaptions;
  const auto keys = RunModel::MakeSectionCaptions();
  for (size_t i = 0; i < captions.size() && run.Model.StandardSections; ++i) {
    const auto section = run.Model.StandardSections->Find(keys[i]);
    if (section && !section->DisplayText.empty()) captions[i] = section->DisplayText;
  }
  const auto items = files.Items();
  int32_t read = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    run.InputFileName = items[i]->Value;
    const size_t cut = run.InputFileName.find_last_of(U"\\/");
    run.FileName = cut == Text::npos ? run.InputFileName : run.InputFileName.substr(cut + 1);
    run.Events().CurrentInputFile(run.FileName);
    LetHostRun();
    if (ProcessFile(run)) ++read;
    if (run.Settings.RequestAbort) break;
    run.Events().CurrentFileProgress(PercentDone(static_cast<int64_t>(i), static_cast<int64_t>(items.size())));
  }
  return read;
}

void ListFolderFiles(const Text& folder, Attributes& list) {
  if (folder.empty()) return;
  std::error_code ec;
  std::filesystem::directory_iterator it(platform::MapPath(folder), ec);
  if (ec) {
    WriteLog(T("Error locating input path: ") + folder + T(". Error: ") + platform::FromUtf8(ec.message()) + T(" (") +
                 platform::ToText(platform::kErrPathNotFound) + T(")"),
             0);
    return;
  }
  LetHostRun();
  std::vector<std::filesystem::path> files;
  for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    if (it->is_regular_file(ec)) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    const Text path = platform::PathText(file);
    list.Add(path, path);
  }
}

}  // namespace fendrake

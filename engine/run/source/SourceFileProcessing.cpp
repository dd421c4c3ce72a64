#include "engine/run/source/SourceFileProcessing.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/run/source/BatchAnalysis.h"
#include "engine/run/source/ReportFileReader.h"
#include "engine/run/SupportContact.h"
#include "engine/support/Batches.h"
#include "engine/support/LineBreaks.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"
#include "platform/CompactText.h"
#include "platform/HostHook.h"
#include "platform/Paths.h"
#include "platform/RegularFile.h"
#include "platform/StopRequest.h"
#include "platform/TextDecoding.h"
#include "platform/OutOfMemory.h"

namespace fendrake {
namespace {

using platform::LetHostRun;
using platform::T;

constexpr size_t kChunkSize = 4096;
// A file's pieces are held apart from this many characters on (4 MB of
// decoded text): below it, the copy would cost more time than the room it
// gives back.
constexpr size_t kHeldApartFrom = 1 << 20;
constexpr char32_t kFileErrorTitle[] = U"Cartalune Internal Exception";

// The splitter's progress goes out as the generator's own Status event.
class StatusRelay : public BatchesEvents {
 public:
  explicit StatusRelay(RunContext& run) : run_(run) {}
  void Status(const Text& text) override { run_.Events().Status(text); }

 private:
  RunContext& run_;
};

// The decimal digits with a comma before each group of three from the right.
Text GroupedNumber(uint64_t value) {
  const std::string digits = std::to_string(value);
  Text grouped;
  for (size_t at = 0; at < digits.size(); ++at) {
    if (at > 0 && (digits.size() - at) % 3 == 0) grouped += U',';
    grouped += static_cast<char32_t>(digits[at]);
  }
  return grouped;
}

// Why a file is not read: "File not found" for a missing one, as before;
// otherwise the reason ("It is not a regular file", "Permission denied").
[[noreturn]] void RaiseUnreadable(const platform::RegularFile& file) {
  throw EngineError(platform::kErrFileNotFound, T("HTMLGenerator"),
                    file.Missing() ? T("File not found")
                                   : T("The file could not be read: ") + platform::FromUtf8(file.Error()) + T("."));
}

Text ExtensionOf(const Text& path) {
  const size_t dot = path.rfind(U'.');
  if (dot == Text::npos) return {};
  return platform::LowerAscii(path.substr(dot + 1));
}

// Reads the file in chunks, giving the host a turn as it goes; the bytes
// are decoded once, by PreparedSourceText, as the text policy needs the whole file.
std::string ReadSourceBytes(RunContext& run) {
  platform::RegularFile file(platform::MapPath(run.InputFileName));
  if (!file.IsOpen()) RaiseUnreadable(file);
  if (file.Size() > kMaxSourceFileBytes) {
    throw EngineError(platform::kErrOverflow, T("HTMLGenerator"),
                      T("The file is larger than ") + GroupedNumber(kMaxSourceFileBytes) + T(" bytes and is not read."));
  }
  std::string bytes;
  bytes.reserve(static_cast<size_t>(file.Size()));  // a hint only: the file may change while read
  std::vector<char> chunk(kChunkSize);
  for (uint64_t i = 0;; ++i) {
    const long n = file.Read(chunk.data(), chunk.size());
    if (n < 0) RaiseUnreadable(file);
    if (n == 0) break;
    if (i % 5 == 1) LetHostRunOrStop();
    if (i % 100 == 1) {
      run.Events().Status(T("Read ") + GroupedNumber((i + 1) * kChunkSize) + T(" bytes from source."));
      LetHostRunOrStop();
    }
    bytes.append(chunk.data(), static_cast<size_t>(n));
    if (bytes.size() > kMaxSourceFileBytes) break;  // grew while being read
  }
  return bytes;
}

// Widens every tab after `from` to `width` blanks, in place: the buffer was
// reserved for it, so a source of megabytes is not copied again.
void ExpandTabs(Text& text, size_t from, size_t width) {
  const auto tabs = static_cast<size_t>(std::count(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), U'\t'));
  if (tabs == 0) return;
  if (width == 1) {
    std::replace(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), U'\t', U' ');
    return;
  }
  size_t read = text.size();
  text.resize(text.size() + tabs * (width - 1));
  size_t write = text.size();
  while (read > from) {
    const char32_t c = text[--read];
    if (c == U'\t') {
      write -= width;
      std::fill_n(text.begin() + static_cast<std::ptrdiff_t>(write), width, U' ');
    } else {
      text[--write] = c;
    }
  }
}

// The pieces of a file, each held narrow until it is read: the file's
// decoded text (four bytes a character, which the batches view) goes as
// soon as they are held apart, and each piece goes once it is read, so the
// model that the file's objects make never waits beside the whole file.
std::vector<platform::CompactText> HeldApart(std::vector<BatchPtr> batches) {
  std::vector<platform::CompactText> pieces;
  pieces.reserve(batches.size());
  for (BatchPtr& batch : batches) {
    StopPointOfShortTurn();
    pieces.emplace_back(batch->SQL);
    batch.reset();
  }
  return pieces;
}

TextView SqlOf(const BatchPtr& batch) { return batch->SQL; }
Text SqlOf(const platform::CompactText& piece) { return piece.Widened(); }

// Each piece goes once it is read.
template <class Piece>
void ProcessBatches(RunContext& run, std::vector<Piece> batches) {
  const int32_t total = static_cast<int32_t>(batches.size());
  int32_t done = 0;
  int32_t quiet = 0;
  for (Piece& held : batches) {
    if (run.Settings.RequestAbort || run.State.StopProcessing) break;
    const Piece piece = std::move(held);
    run.State.ResetForBatch(run.CaseSensitive);
    run.Events().FilePercentage(PercentDone(done, total));
    LetHostRunOrStop();
    ++done;
    WriteLog(T("Processing batch [") + platform::ToText(done) + T("] of [") + platform::ToText(total) +
                 T("] in file [") + run.InputFileName + T("]."),
             2);
    AnalyseBatch(run, SqlOf(piece));
    if (!run.State.CurrentObjectName.empty()) {
      quiet = 0;
    } else if (quiet % 6 == 5) {
      run.Events().Status(T("Searching file for configured objects... "));
      LetHostRunOrStop();
    } else {
      ++quiet;
    }
  }
}

// The prepared text, without keeping the file's text as read beside it.
// How it is decoded is decided over the whole file, once it is all read.
Text ReadPreparedText(RunContext& run) {
  const std::string bytes = ReadSourceBytes(run);
  const platform::TextDecoding decoding = platform::DecideTextDecoding(bytes);
  if (decoding.notText) {
    throw EngineError(platform::kErrPathFileAccess, T("HTMLGenerator"), platform::NotTextReason() + U'.');
  }
  const platform::DecodingNotice notice = platform::NoticeOfDecoding(decoding, run.InputFileName);
  if (!notice.line.empty()) WriteLog(notice.line, notice.level);
  run.Events().Status(T("Preparing source file ... "));
  WriteLog(T("Preparing source file [") + run.InputFileName + T("]"), 1);
  LetHostRunOrStop();
  return PreparedSourceText(bytes, decoding, run.SpaceCount);
}

void ProcessSqlFile(RunContext& run) {
  Text text = ReadPreparedText(run);
  LetHostRunOrStop();
  MaskCommentQuotes(run, text);
  LetHostRunOrStop();
  run.Events().FilePercentage(0);
  LetHostRunOrStop();
  run.Events().Status(T("Searching for batches ... "));
  LetHostRunOrStop();
  StatusRelay relay(run);
  Batches batches;
  batches.SetEvents(&relay);
  const bool large = text.size() >= kHeldApartFrom;
  batches.Split(std::move(text), run.InputFileName);  // the batches keep the one copy
  std::vector<BatchPtr> taken = batches.TakeItems();
  const bool heldApart = large && taken.size() > 1;
  std::vector<platform::CompactText> pieces = heldApart ? HeldApart(std::move(taken)) : std::vector<platform::CompactText>();
  LetHostRunOrStop();
  run.Events().Status(T("Searching batch for configured objects... "));
  LetHostRunOrStop();
  if (heldApart) {
    ProcessBatches(run, std::move(pieces));
  } else {
    ProcessBatches(run, std::move(taken));
  }
}

// Report definition files are read only when the run asks for them.
void ProcessReportFile(RunContext& run) {
  if (run.Settings.ParseRDL) ReadReportFile(run);
}

// A device, a FIFO, a socket or a folder (also through a link) is no
// script: reading one could fill memory or wait for ever.
bool IsSkipped(RunContext& run) {
  std::error_code ec;
  const auto status = std::filesystem::status(platform::MapPath(run.InputFileName), ec);
  if (ec || !std::filesystem::exists(status) || std::filesystem::is_regular_file(status)) return false;
  WriteLog(T("The file [") + run.InputFileName + T("] is not a regular file and was skipped."), 0);
  run.Events().FilePercentage(100);
  return true;
}

// A file's error asks whether to go on with the next file; No, or a No
// already given to a batch's question (which stopped this file and stays
// for the run), asks the host to stop the run.
void ReportFileError(RunContext& run, int32_t number, const Text& description) {
  const Text prefix = T("HTMLGenerator::ProcessFile::");
  LogError(number, prefix, prefix + description + T(":: File: ") + run.FileName);
  if (run.Settings.SilentMode) return;
  if (run.State.StopProcessing) run.BatchDeclined = true;
  if (!run.BatchDeclined) {
    const int32_t answer =
        run.ShowMessage(T("Cartalune encountered an error processing file [") + run.FileName + T("].\r\n\r\n") +
                            T("Please contact Veltrane technical support (") + kSupportAddress +
                            T(") with the following details: \r\n\r\n") + description + T("\r\n\r\n") +
                            T("Do you wish to continue processing with the next file?"),
                        kMsgYesNo + kMsgCritical, kFileErrorTitle);
    if (answer != kMsgAnswerNo) return;
  }
  run.Events().AbortProcessing(true);
}

}  // namespace

namespace {

// The carriage returns of the bytes that no line feed follows.
size_t LoneCarriageReturnBytes(std::string_view bytes) {
  size_t lone = 0;
  for (size_t at = bytes.find('\r'); at != std::string_view::npos; at = bytes.find('\r', at + 1)) {
    if (at + 1 == bytes.size() || bytes[at + 1] != '\n') ++lone;
  }
  return lone;
}

}  // namespace

Text PreparedSourceText(std::string_view bytes, int32_t spaceCount) {
  return PreparedSourceText(bytes, platform::DecideTextDecoding(bytes), spaceCount);
}

// Decoded straight into the one buffer that the batches then keep.
Text PreparedSourceText(std::string_view bytes, const platform::TextDecoding& decoding, int32_t spaceCount) {
  const auto width = static_cast<size_t>(std::max(spaceCount, 1));
  // A tab or carriage return byte is that character in UTF-8 and
  // Windows-1252; for UTF-16 the counts only reserve more than needed.
  const auto tabBytes = static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\t'));
  Text text = T(" \r\n");
  text.reserve(text.size() + bytes.size() + tabBytes * (width - 1) + LoneCarriageReturnBytes(bytes));
  // Each pass is one walk over the file: a stop is seen between them.
  platform::AppendDecodedBytes(text, bytes, decoding);
  EndAnalysisIfStopped();
  EndLoneCarriageReturns(text, 3);
  EndAnalysisIfStopped();
  ExpandTabs(text, 3, width);
  return text;
}

int32_t PercentDone(int64_t k, int64_t n) {
  if (n <= 0) return 0;
  return static_cast<int32_t>(std::nearbyint(static_cast<double>(k) * 100.0 / static_cast<double>(n)));
}

bool ProcessFile(RunContext& run) {
  bool read = false;
  try {
    // A stop request ends the file's analysis wherever it is.
    const StoppableAnalysis stoppable(run.Settings.RequestAbort);
    run.Events().FilePercentage(0);
    LetHostRun();
    if (IsSkipped(run)) return false;
    run.Events().Status(T("Reading source file ... "));
    WriteLog(T("Reading source file [") + run.InputFileName + T("]"), 1);
    LetHostRunOrStop();
    const Text extension = ExtensionOf(run.InputFileName);
    if (extension == U"rdl" || extension == U"xml") {
      ProcessReportFile(run);
    } else {
      ProcessSqlFile(run);
    }
    read = true;
  } catch (const AnalysisStopped&) {
    WriteLog(T("Reading of file [") + run.InputFileName + T("] was stopped."), 1);
  } catch (const EngineError& error) {
    ReportFileError(run, error.Number(), error.Description());
  } catch (const std::exception& error) {
    platform::RethrowIfOutOfMemory();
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
    if (run.Settings.RequestAbort || platform::StopRequested()) break;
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

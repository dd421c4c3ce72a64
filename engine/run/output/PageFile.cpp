#include "engine/run/output/PageFile.h"

#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/run/RunContext.h"
#include "engine/run/output/PageFileQueue.h"
#include "engine/support/HTMLText.h"
#include "engine/support/modErrorHandler.h"
#include "fendrake/HTMLGenerator.h"
#include "platform/Paths.h"

namespace fendrake {

using platform::T;
using platform::Text;
using platform::TextView;

namespace {

constexpr int32_t kErrPathFileAccess = 75;
// The largest page held as bytes for the writer thread.
constexpr size_t kLargestWaitingPage = size_t{1} << 20;

// With the system's reason: a full disk and a file larger than the
// file-size limit say so.
EngineError PageNotWritten(const Text& path, std::error_code why) {
  const Text reason = why ? T(": ") + platform::FromUtf8(why.message()) : Text();
  return EngineError(kErrPathFileAccess, T("Fendrake"), T("The page [") + path + T("] could not be written") + reason + T("."));
}

// Closes the file: why it could not be written, or nothing.
std::error_code Closed(platform::Utf8FileWriter& writer) {
  writer.Close();
  return writer.Error();
}

// What the run keeps of a page once its file is written.
void RecordWritten(HTMLGenerator& generator, const Text& path) {
  RecordHelpFile(generator, path);
  if (!generator.Settings().HTMLOutput) RecordCleanupFile(generator, path);
}

// A page given whole or as pieces; write saves it to the file it is given
// and says why it could not. The pages waiting for the writer thread are
// written first.
template <class Write>
void WritePage(HTMLGenerator& generator, const Text& path, const Write& write) {
  const GeneratorSettings& settings = generator.Settings();
  if (settings.HTMLOutput || settings.CHMOutput || settings.PDFOutput) {
    if (PageFileQueue* queue = generator.Context().PageQueue) queue->Settle();
    if (const std::error_code why = write(platform::MapPath(path))) throw PageNotWritten(path, why);
    RecordHelpFile(generator, path);
  }
  if (!settings.HTMLOutput) RecordCleanupFile(generator, path);
}

// The queue the page waits in: there is one only while a list's pages are
// queued and a page is written; the page waits only where the route of its
// failure is known up to the list writer.
PageFileQueue* QueueFor(HTMLGenerator& generator, PageTiming timing) {
  RunContext& run = generator.Context();
  if (timing != PageTiming::MayWait || run.PageQueue == nullptr || !run.PageFailures.Deferrable()) return nullptr;
  return run.PageQueue;
}

// A page made into UTF-8 for the writer thread. One that grows larger than
// a queued page should be goes to its file at once instead, after the
// pages waiting, as the rest of it is made.
class WaitingPage {
 public:
  WaitingPage(HTMLGenerator& generator, PageFileQueue& queue, const Text& path)
      : generator_(generator), queue_(queue), path_(path), bytes_(queue.TakeBuffer()) {}

  void Write(TextView piece) {
    if (!file_ && bytes_.size() + piece.size() > kLargestWaitingPage) WriteAtOnce();
    if (file_) return file_->Write(piece);
    platform::AppendUtf8(bytes_, piece);
  }
  void WriteBytes(std::string_view piece) {
    if (!file_ && bytes_.size() + piece.size() > kLargestWaitingPage) WriteAtOnce();
    if (file_) return file_->WriteBytes(piece);
    bytes_.append(piece);
  }

  // Queues the page with what becomes of it, or ends its file.
  void Finish() {
    if (file_) {
      if (!file_->Close()) throw PageNotWritten(path_, file_->Error());
      return RecordWritten(generator_, path_);
    }
    queue_.Push(platform::MapPath(path_), std::move(bytes_),
                [&generator = generator_, path = path_, route = generator_.Context().PageFailures.Snapshot()](
                    std::error_code notWritten) {
                  if (!notWritten) return RecordWritten(generator, path);
                  FailureRoute::Fail(route, std::make_exception_ptr(PageNotWritten(path, notWritten)));
                });
  }

 private:
  void WriteAtOnce() {
    queue_.Settle();
    file_.emplace(platform::MapPath(path_));
    file_->WriteBytes(bytes_);
    bytes_ = std::string();
  }

  HTMLGenerator& generator_;
  PageFileQueue& queue_;
  const Text& path_;
  std::string bytes_;
  std::optional<platform::Utf8FileWriter> file_;
};

// The page with the parsers' masks undone, written to out.
template <class Out>
void WriteUnmasked(Out& out, const PageWriter& page) {
  PageUnmasker unmasker([&](TextView stretch) { out.Write(stretch); });
  page([&](TextView piece) { unmasker.Add(piece); });
  unmasker.Finish();
}

}  // namespace

void RecordCleanupFile(HTMLGenerator& generator, const Text& path) { generator.Context().CleanupFiles.Add(path); }

void RecordHelpFile(HTMLGenerator& generator, const Text& path) {
  RunContext& run = generator.Context();
  if (!run.Settings.CHMOutput) return;
  run.HelpFiles.Add(platform::LastPathPart(path));
}

void WritePageFile(HTMLGenerator& generator, const Text& path, const Text& page) {
  WritePage(generator, path,
            [&](const std::filesystem::path& file) { return platform::WriteFileBytesWithReason(file, platform::ToUtf8(page)); });
}

void WritePageFile(HTMLGenerator& generator, const Text& path, const std::vector<TextView>& pieces,
                   const platform::EncodedText* encoded, PageTiming timing) {
  if (PageFileQueue* queue = QueueFor(generator, timing)) {
    WaitingPage waiting(generator, *queue, path);
    platform::WritePieces(waiting, pieces, encoded);
    return waiting.Finish();
  }
  WritePage(generator, path, [&](const std::filesystem::path& file) {
    platform::Utf8FileWriter writer(file);
    platform::WritePieces(writer, pieces, encoded);
    return Closed(writer);
  });
}

void WriteStreamedPageFile(HTMLGenerator& generator, const Text& path, const PageWriter& page) {
  WritePage(generator, path, [&](const std::filesystem::path& file) {
    platform::Utf8FileWriter writer(file);
    page([&](TextView piece) { writer.Write(piece); });
    return Closed(writer);
  });
}

void WriteUnmaskedPageFile(HTMLGenerator& generator, const Text& path, const PageWriter& page, PageTiming timing) {
  if (PageFileQueue* queue = QueueFor(generator, timing)) {
    WaitingPage waiting(generator, *queue, path);
    WriteUnmasked(waiting, page);
    return waiting.Finish();
  }
  WritePage(generator, path, [&](const std::filesystem::path& file) {
    platform::Utf8FileWriter writer(file);
    WriteUnmasked(writer, page);
    return Closed(writer);
  });
}

}  // namespace fendrake

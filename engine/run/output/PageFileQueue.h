#pragma once
// Finished pages written into their files by one writer thread, in the
// order they were given, while the thread that gives them builds the next.
// Creating files in one folder is one at a time in the kernel anyway, so a
// single writer keeps the order and loses nothing. What becomes of each
// page once it is written (or has failed) runs on the giving thread, in
// page order, when that thread next gives a page or settles the queue.
//
// The queue is bounded by pages and by bytes, so a run that builds pages
// faster than they are written waits rather than holding them all.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace fendrake {

// How much the queue holds before a new page waits for room.
struct PageQueueBounds {
  size_t Pages = 64;
  size_t Bytes = size_t{4} << 20;
};

class PageFileQueue {
 public:
  using Bounds = PageQueueBounds;
  // Run on the giving thread with why the file was not written (empty when
  // it was).
  using Done = std::function<void(std::error_code notWritten)>;
  // Writes the bytes as the file; why it could not be written, or nothing.
  using FileWrite = std::function<std::error_code(const std::filesystem::path& file, std::string_view bytes)>;
  // What Settle does with a failure on the writer thread other than a file
  // that could not be written (running out of memory).
  enum class WriterFailure { Raised, Kept };

  // write: platform::WriteFileBytesWithReason unless given (tests).
  explicit PageFileQueue(Bounds bounds = {}, FileWrite write = {});
  // Writes every page still queued before the writer thread ends; the Done
  // of a page not settled by then is not run.
  ~PageFileQueue();
  PageFileQueue(const PageFileQueue&) = delete;
  PageFileQueue& operator=(const PageFileQueue&) = delete;

  // Queues the page, waiting while the queue is full, then runs the Done
  // of each page already finished. A failure of the writer thread is
  // raised here, in the place of its page.
  void Push(std::filesystem::path file, std::string bytes, Done done);
  // Waits until every queued page is finished and runs their Done in
  // order. Kept leaves a failure of the writer thread, and the pages after
  // it, for the next Push or Settle. Nothing happens when called from a Done.
  void Settle(WriterFailure failure = WriterFailure::Raised);
  // Runs action on the giving thread once every page given before it is
  // finished and its Done has run: at once when none waits, else in page
  // order with the Done of those pages (work that needs to know whether a
  // page was written). An action not reached when the queue ends is not run.
  void Then(std::function<void()> action);
  // An empty buffer for the next page's bytes: one whose page is written,
  // when there is one, so that a page does not grow a new one.
  std::string TakeBuffer();

 private:
  struct Page {
    std::filesystem::path File;
    std::string Bytes;
    Done OnDone;
    uint64_t Number = 0;  // pages given before it, and itself
    std::error_code NotWritten;
    std::exception_ptr Failure;
  };

  void WriteQueued();
  // Whether a page of bytes may join the queue now (the mutex held).
  bool HasRoom(size_t bytes) const;
  void RunDone(std::deque<Page>& finished, WriterFailure failure);
  // The actions whose pages are all reported.
  void RunActions();
  void KeepBuffer(std::string bytes);

  const Bounds bounds_;
  const FileWrite write_;
  std::mutex mutex_;
  std::condition_variable queued_;    // the writer waits for a page
  std::condition_variable finished_;  // the giver waits for room or the end
  std::deque<Page> waiting_;
  size_t writing_ = 0;     // pages in the writer's hands
  size_t heldBytes_ = 0;   // of the waiting and the writing pages
  std::deque<Page> done_;  // finished pages whose Done has not run
  bool ending_ = false;
  std::thread writer_;
  // The giving thread's alone.
  std::vector<std::string> spare_;
  bool runningDone_ = false;
  uint64_t given_ = 0;     // pages given
  uint64_t reported_ = 0;  // the pages up to this one have run their Done
  struct Action {
    uint64_t After = 0;  // runs once this page is reported
    std::function<void()> Run;
  };
  std::deque<Action> actions_;
};

}  // namespace fendrake

#include "engine/run/output/PageFileQueue.h"

#include <utility>

#include "platform/Paths.h"

namespace fendrake {

namespace {

// Buffers kept for later pages: a few, and none of a page much larger than
// most, so that one large page does not stay held.
constexpr size_t kSpareBuffers = 8;
constexpr size_t kLargestSpare = size_t{256} << 10;
// The writer is woken once this many pages wait (or when the giver must
// wait for room or settles the queue), and takes up to half the queue at a
// time: handing every page over on its own, the two threads spent more on
// waking each other than on the pages.
constexpr size_t kWakeAfter = 8;

}  // namespace

PageFileQueue::PageFileQueue(Bounds bounds, FileWrite write)
    : bounds_(bounds), write_(write ? std::move(write) : FileWrite(&platform::WriteFileBytesWithReason)) {}

PageFileQueue::~PageFileQueue() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  queued_.notify_one();
  if (writer_.joinable()) writer_.join();
}

void PageFileQueue::Push(std::filesystem::path file, std::string bytes, Done done) {
  std::deque<Page> finished;
  bool wake = false;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!HasRoom(bytes.size())) {
      queued_.notify_one();
      finished_.wait(lock, [&] { return HasRoom(bytes.size()); });
    }
    if (!writer_.joinable()) writer_ = std::thread(&PageFileQueue::WriteQueued, this);
    heldBytes_ += bytes.size();
    waiting_.push_back(Page{std::move(file), std::move(bytes), std::move(done), ++given_, {}, nullptr});
    finished.swap(done_);
    wake = waiting_.size() >= kWakeAfter || !HasRoom(0);
  }
  if (wake) queued_.notify_one();
  RunDone(finished, WriterFailure::Raised);
}

void PageFileQueue::Settle(WriterFailure failure) {
  if (runningDone_) return;
  std::deque<Page> finished;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    queued_.notify_one();
    finished_.wait(lock, [&] { return waiting_.empty() && writing_ == 0; });
    finished.swap(done_);
  }
  RunDone(finished, failure);
}

bool PageFileQueue::HasRoom(size_t bytes) const {
  // A page larger than the byte bound waits for an empty queue.
  const size_t queued = waiting_.size() + writing_;
  return queued == 0 || (queued < bounds_.Pages && heldBytes_ + bytes <= bounds_.Bytes);
}

std::string PageFileQueue::TakeBuffer() {
  if (spare_.empty()) return {};
  std::string buffer = std::move(spare_.back());
  spare_.pop_back();
  return buffer;
}

void PageFileQueue::KeepBuffer(std::string bytes) {
  if (spare_.size() >= kSpareBuffers || bytes.capacity() > kLargestSpare) return;
  bytes.clear();
  spare_.push_back(std::move(bytes));
}

// The writer thread: the pages in turn, a batch at a time, until the queue
// ends and is empty.
// It touches nothing of the run; a page that throws keeps the exception for
// the giving thread.
void PageFileQueue::WriteQueued() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    queued_.wait(lock, [&] { return !waiting_.empty() || ending_; });
    if (waiting_.empty()) return;
    std::deque<Page> batch;
    const size_t most = bounds_.Pages / 2 > 0 ? bounds_.Pages / 2 : 1;
    while (!waiting_.empty() && batch.size() < most) {
      batch.push_back(std::move(waiting_.front()));
      waiting_.pop_front();
    }
    writing_ = batch.size();
    lock.unlock();
    for (Page& page : batch) {
      try {
        page.NotWritten = write_(page.File, page.Bytes);
      } catch (...) {
        page.Failure = std::current_exception();
      }
    }
    lock.lock();
    writing_ = 0;
    for (Page& page : batch) {
      heldBytes_ -= page.Bytes.size();
      done_.push_back(std::move(page));
    }
    finished_.notify_all();
  }
}

// On the giving thread, in page order. Pages not reached (after a failure
// that is raised or kept) go back in front of any finished since; a page
// counts as reported once it is taken, whether its Done ran or its failure
// was raised.
void PageFileQueue::RunDone(std::deque<Page>& finished, WriterFailure failure) {
  const auto putBack = [&] {
    if (finished.empty()) return;
    const std::lock_guard<std::mutex> lock(mutex_);
    done_.insert(done_.begin(), std::make_move_iterator(finished.begin()), std::make_move_iterator(finished.end()));
    finished.clear();
  };
  runningDone_ = true;
  struct Over {
    bool& Flag;
    ~Over() { Flag = false; }
  } over{runningDone_};
  try {
    RunActions();
  } catch (...) {
    putBack();
    throw;
  }
  while (!finished.empty()) {
    if (finished.front().Failure) {
      if (failure == WriterFailure::Kept) return putBack();
      const std::exception_ptr raised = finished.front().Failure;
      reported_ = finished.front().Number;
      finished.pop_front();
      putBack();
      std::rethrow_exception(raised);
    }
    Page page = std::move(finished.front());
    finished.pop_front();
    reported_ = page.Number;
    try {
      if (page.OnDone) page.OnDone(page.NotWritten);
      RunActions();
    } catch (...) {
      putBack();
      throw;
    }
    KeepBuffer(std::move(page.Bytes));
  }
}

void PageFileQueue::Then(std::function<void()> action) {
  actions_.push_back(Action{given_, std::move(action)});
  if (runningDone_) return;
  std::deque<Page> none;
  RunDone(none, WriterFailure::Kept);
}

void PageFileQueue::RunActions() {
  while (!actions_.empty() && actions_.front().After <= reported_) {
    const std::function<void()> action = std::move(actions_.front().Run);
    actions_.pop_front();
    action();
  }
}

}  // namespace fendrake

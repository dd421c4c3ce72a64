#include "engine/run/output/PageFileQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <new>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/Paths.h"
#include "tests/ScratchFolder.h"

namespace fendrake {
namespace {

namespace fs = std::filesystem;

// A writer that holds the first page until released, so that the queue
// fills behind it.
class Gate {
 public:
  void Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    opened_.wait(lock, [&] { return open_; });
  }
  void Open() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      open_ = true;
    }
    opened_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
};

class PageFileQueueTest : public ::testing::Test {
 protected:
  fs::path File(const std::string& name) const { return out_ / name; }
  std::string Read(const std::string& name) const { return platform::ReadFileBytes(File(name)).value_or("<none>"); }

  // Records the Done of a page: its name, whether written and on which thread.
  PageFileQueue::Done Note(const std::string& name) {
    return [this, name](std::error_code notWritten) {
      done_.push_back(name + (notWritten ? " failed" : " written"));
      doneThreads_.insert(std::this_thread::get_id());
    };
  }

  ScratchFolder out_{"page-queue"};
  std::vector<std::string> done_;
  std::set<std::thread::id> doneThreads_;
};

TEST_F(PageFileQueueTest, WritesInOrderAndReportsEachPageOnTheGivingThread) {
  fs::create_directories(File("blocked.html"));  // a folder where the page should go
  {
    PageFileQueue queue;
    queue.Push(File("a.html"), "first a", Note("a"));
    std::error_code blocked;
    queue.Push(File("blocked.html"), "b", [&](std::error_code notWritten) {
      blocked = notWritten;
      Note("blocked")(notWritten);
    });
    queue.Push(File("c.html"), "c", Note("c"));
    queue.Push(File("a.html"), "second a", Note("a again"));  // the later write wins
    queue.Settle();
    EXPECT_EQ(done_, (std::vector<std::string>{"a written", "blocked failed", "c written", "a again written"}));
    EXPECT_EQ(blocked, std::make_error_code(std::errc::is_a_directory));  // the system's reason
  }
  EXPECT_EQ(doneThreads_, std::set<std::thread::id>{std::this_thread::get_id()});
  EXPECT_EQ(Read("a.html"), "second a");
  EXPECT_EQ(Read("c.html"), "c");
  EXPECT_TRUE(fs::is_directory(File("blocked.html")));
}

// A full queue makes the giver wait until the writer has made room: the
// third page is not taken while the first is held and the second waits.
struct BoundCase {
  const char* Label;
  PageQueueBounds Bounds;
  size_t PageSize;
};

TEST_F(PageFileQueueTest, AFullQueueHoldsTheGiverBack) {
  const BoundCase cases[] = {
      {"by pages", {2, size_t{1} << 20}, 10},
      {"by bytes", {100, 25}, 10},
  };
  for (const BoundCase& c : cases) {
    SCOPED_TRACE(c.Label);
    Gate gate;
    std::atomic<bool> thirdTaken{false};
    bool thirdTakenWhileHeld = true;
    PageFileQueue queue(c.Bounds, [&](const fs::path&, std::string_view) {
      gate.Wait();
      return std::error_code();
    });
    // Opens the gate a while after the giver reached the third page, noting
    // whether the queue had taken it.
    std::thread opener([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      thirdTakenWhileHeld = thirdTaken.load();
      gate.Open();
    });
    queue.Push(File("1.html"), std::string(c.PageSize, 'x'), {});
    queue.Push(File("2.html"), std::string(c.PageSize, 'x'), {});
    queue.Push(File("3.html"), std::string(c.PageSize, 'x'), {});
    thirdTaken = true;
    opener.join();
    queue.Settle();
    EXPECT_FALSE(thirdTakenWhileHeld);
  }
}

// The writer takes the pages in batches and is woken only now and then:
// under every bound, however few pages wait, each is written and reported
// once, in order, and settling waits for the last.
TEST_F(PageFileQueueTest, PagesUnderAnyBoundAreAllWrittenInOrder) {
  const BoundCase cases[] = {
      {"one page", {1, size_t{1} << 20}, 10},
      {"two pages", {2, size_t{1} << 20}, 10},
      {"the default", {}, 10},
      {"by bytes", {100, 25}, 10},
  };
  for (const BoundCase& c : cases) {
    SCOPED_TRACE(c.Label);
    for (const size_t pages : {size_t{1}, size_t{7}, size_t{50}}) {
      done_.clear();
      std::vector<std::string> expected;
      PageFileQueue queue(c.Bounds);
      for (size_t i = 0; i < pages; ++i) {
        const std::string name = std::to_string(i);
        queue.Push(File(name + ".html"), std::string(c.PageSize, static_cast<char>('a' + i % 26)), Note(name));
        expected.push_back(name + " written");
      }
      queue.Settle();
      EXPECT_EQ(done_, expected) << pages;
      EXPECT_EQ(Read(std::to_string(pages - 1) + ".html"),
                std::string(c.PageSize, static_cast<char>('a' + (pages - 1) % 26)));
    }
  }
}

TEST_F(PageFileQueueTest, APageLargerThanTheBoundStillGoesOnceTheQueueIsEmpty) {
  PageFileQueue queue({4, 8});
  queue.Push(File("small.html"), "1234", Note("small"));
  queue.Push(File("large.html"), std::string(100, 'l'), Note("large"));
  queue.Settle();
  EXPECT_EQ(done_, (std::vector<std::string>{"small written", "large written"}));
  EXPECT_EQ(Read("large.html"), std::string(100, 'l'));
}

// Running out of memory on the writer thread reaches the giving thread in
// the place of its page: the pages before it are reported first, the pages
// after it are still written and reported at the next settling.
TEST_F(PageFileQueueTest, AThrowOnTheWriterThreadIsRaisedOnTheGivingThreadInPageOrder) {
  Gate gate;  // nothing is finished before the last page is given
  PageFileQueue queue({}, [&](const fs::path& file, std::string_view bytes) {
    gate.Wait();
    if (file.filename() == "2.html") throw std::bad_alloc();
    return platform::WriteFileBytesWithReason(file, bytes);
  });
  queue.Push(File("1.html"), "1", Note("1"));
  queue.Push(File("2.html"), "2", Note("2"));
  queue.Push(File("3.html"), "3", Note("3"));
  gate.Open();
  queue.Settle(PageFileQueue::WriterFailure::Kept);  // as before a log line: nothing raised
  EXPECT_EQ(done_, std::vector<std::string>{"1 written"});
  EXPECT_THROW(queue.Settle(), std::bad_alloc);
  EXPECT_EQ(done_, std::vector<std::string>{"1 written"});
  queue.Settle();
  EXPECT_EQ(done_, (std::vector<std::string>{"1 written", "3 written"}));
  EXPECT_EQ(Read("3.html"), "3");
}

TEST_F(PageFileQueueTest, AThrowOnTheWriterThreadReachesTheNextPush) {
  PageFileQueue queue({}, [](const fs::path&, std::string_view) -> std::error_code { throw std::bad_alloc(); });
  queue.Push(File("1.html"), "1", Note("1"));
  bool raised = false;
  // The writer may not have finished the first page by the second push.
  for (int i = 0; i < 1000 && !raised; ++i) {
    try {
      queue.Push(File("more.html"), "m", {});
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } catch (const std::bad_alloc&) {
      raised = true;
    }
  }
  EXPECT_TRUE(raised);
  EXPECT_TRUE(done_.empty());
}

// Ending the queue without settling it (an exception passing) still writes
// every page given; their reports are not made.
TEST_F(PageFileQueueTest, EndingWritesEveryQueuedPage) {
  Gate gate;
  {
    PageFileQueue queue({}, [&](const fs::path& file, std::string_view bytes) {
      gate.Wait();
      return platform::WriteFileBytesWithReason(file, bytes);
    });
    for (int i = 0; i < 5; ++i) queue.Push(File(std::to_string(i) + ".html"), std::to_string(i), Note("page"));
    gate.Open();
  }
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Read(std::to_string(i) + ".html"), std::to_string(i));
  EXPECT_TRUE(done_.empty());
}

// A report that settles the queue again (it writes a log line) finds the
// settling under way and leaves the later pages' reports in order.
TEST_F(PageFileQueueTest, SettlingFromAReportKeepsThePageOrder) {
  PageFileQueue queue;
  queue.Push(File("1.html"), "1", [&](std::error_code) {
    done_.push_back("1");
    queue.Settle();
  });
  queue.Push(File("2.html"), "2", Note("2"));
  queue.Settle();
  EXPECT_EQ(done_, (std::vector<std::string>{"1", "2 written"}));
}

// Work that needs to know how the pages before it went runs on the giving
// thread after their reports, in order with them: at once when no page
// waits, and after a page whose failure was raised once that is settled.
TEST_F(PageFileQueueTest, AnActionRunsOnceThePagesGivenBeforeItAreReported) {
  fs::create_directories(File("blocked.html"));
  Gate gate;
  PageFileQueue queue({}, [&](const fs::path& file, std::string_view bytes) {
    gate.Wait();
    if (file.filename() == "lost.html") throw std::bad_alloc();
    return platform::WriteFileBytesWithReason(file, bytes);
  });
  const auto action = [&](const std::string& name) {
    return [this, name] {
      done_.push_back(name);
      doneThreads_.insert(std::this_thread::get_id());
    };
  };
  queue.Then(action("before any page"));
  EXPECT_EQ(done_, std::vector<std::string>{"before any page"});
  queue.Push(File("a.html"), "a", Note("a"));
  queue.Then(action("after a"));
  queue.Push(File("blocked.html"), "b", Note("blocked"));
  queue.Then(action("after blocked"));
  queue.Then(action("after blocked, second"));
  queue.Push(File("lost.html"), "l", Note("lost"));
  queue.Then(action("after lost"));
  EXPECT_EQ(done_.size(), 1u);  // nothing is written before the gate opens
  gate.Open();
  EXPECT_THROW(queue.Settle(), std::bad_alloc);
  EXPECT_EQ(done_, (std::vector<std::string>{"before any page", "a written", "after a", "blocked failed",
                                             "after blocked", "after blocked, second"}));
  queue.Settle();
  EXPECT_EQ(done_.back(), "after lost");
  queue.Then(action("settled"));
  EXPECT_EQ(done_.back(), "settled");
  EXPECT_EQ(doneThreads_, std::set<std::thread::id>{std::this_thread::get_id()});
}

TEST_F(PageFileQueueTest, AWrittenPagesBufferIsGivenForTheNext) {
  PageFileQueue queue;
  EXPECT_EQ(queue.TakeBuffer().capacity(), std::string().capacity());
  std::string bytes(5000, 'p');
  queue.Push(File("1.html"), std::move(bytes), {});
  queue.Settle();
  const std::string buffer = queue.TakeBuffer();
  EXPECT_TRUE(buffer.empty());
  EXPECT_GE(buffer.capacity(), 5000u);
}

}  // namespace
}  // namespace fendrake

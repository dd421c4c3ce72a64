#pragma once
// The pages of one object list go to their files on a writer thread while
// the run's thread builds the next ones (unless the settings write them at
// once). While it is alive the run's pages that may wait are queued, and
// the queue settles before each line of the run's log, so that a page that
// failed is reported in its place; the list settles it at its end.
#include <functional>
#include <optional>

#include "engine/run/output/PageFileQueue.h"

namespace fendrake {

struct RunContext;

class QueuedPages {
 public:
  explicit QueuedPages(RunContext& run);
  // Ends the writer thread once the queued pages are written; their
  // reports are lost unless Settle ran first.
  ~QueuedPages();
  QueuedPages(const QueuedPages&) = delete;
  QueuedPages& operator=(const QueuedPages&) = delete;

  // Every queued page is written and reported.
  void Settle();

 private:
  RunContext& run_;
  std::optional<PageFileQueue> queue_;
  PageFileQueue* previousQueue_;
  std::function<void()> lineHook_;
  const std::function<void()>* previousHook_;
};

}  // namespace fendrake

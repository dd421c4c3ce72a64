/*
 * Lends the run a page queue and the logger a settling hook for one object's lifetime, then
 * restores the previous ones, so nested instances must end in reverse order.
 */
#include "engine/run/output/QueuedPages.h"

#include "engine/run/RunContext.h"
#include "platform/Logger.h"

namespace fendrake {

namespace {

bool WritesPages(const GeneratorSettings& settings) {
  return settings.HTMLOutput || settings.CHMOutput || settings.PDFOutput;
}

}  // namespace

QueuedPages::QueuedPages(RunContext& run)
    : run_(run), previousQueue_(run.PageQueue), previousHook_(platform::Logger::LineHook()) {
  // Without a queue nothing is installed, and Settle and the destructor do nothing.
  if (!run.Settings.PageWriterThread || !WritesPages(run.Settings)) return;
  queue_.emplace();
  run.PageQueue = &*queue_;
  // A log line waits for the pages before it, and for their reports.
  lineHook_ = [this] { queue_->Settle(PageFileQueue::WriterFailure::Kept); };
  platform::Logger::SetLineHook(&lineHook_);
}

QueuedPages::~QueuedPages() {
  if (!queue_) return;
  // The logger and the run point into this object's members, so both are reset before those are
  // destroyed.
  platform::Logger::SetLineHook(previousHook_);
  run_.PageQueue = previousQueue_;
}

void QueuedPages::Settle() {
  if (queue_) queue_->Settle();
}

}  // namespace fendrake

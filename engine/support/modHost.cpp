#include "engine/support/modHost.h"

#include "platform/StopRequest.h"

namespace fendrake {
namespace {

// The abort request of the run whose file is being read; none outside.
const bool* g_abortRequest = nullptr;
// The page writers' stand-in for it: an interrupt alone stops them.
constexpr bool kNoAbortRequest = false;

// Short turns between two turns of the host.
constexpr unsigned kShortTurnsPerHostRun = 256;
thread_local unsigned tShortTurns = 0;

}  // namespace

void SetEngineHostHook(std::function<void()> hook) { platform::SetHostHook(std::move(hook)); }

void StopEngineOnInterrupt() { platform::StopOnInterrupt(); }

void RequestEngineStop() { platform::RequestStop(); }

bool EngineStopRequested() { return platform::StopRequested(); }

void ClearEngineStopRequest() { platform::ClearStopRequest(); }

StoppableAnalysis::StoppableAnalysis(const bool& abortRequest) : previous_(g_abortRequest) {
  g_abortRequest = &abortRequest;
}

StoppableAnalysis::~StoppableAnalysis() { g_abortRequest = previous_; }

StoppableOutput::StoppableOutput() : stoppable_(kNoAbortRequest) {}

void EndAnalysisIfStopped() {
  if (g_abortRequest != nullptr && (platform::StopRequested() || *g_abortRequest)) throw AnalysisStopped{};
}

void LetHostRunOrStop() {
  LetHostRun();
  EndAnalysisIfStopped();
}

void StopPointOfShortTurn() {
  // The abort request changes only in the host's turn; an interrupt is seen
  // a few hundred short turns later, as soon as it matters.
  if (++tShortTurns % kShortTurnsPerHostRun != 0) return;
  LetHostRun();
  EndAnalysisIfStopped();
}

void RethrowIfAnalysisStopped() {
  try {
    throw;
  } catch (const AnalysisStopped&) {
    throw;
  } catch (...) {
  }
}

}  // namespace fendrake

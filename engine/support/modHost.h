#pragma once
// The engine's side of the host hook: the host (desktop program, console)
// sets it on the engine, and the engine's long loops call LetHostRun.
#include <functional>

#include "fendrake/EngineHost.h"
#include "platform/HostHook.h"

namespace fendrake {

using platform::LetHostRun;

// Thrown at a stop point of the analysis once a stop is asked for. It ends
// the object being read and its file (or the pages being written), passing
// every handler that would report a failure or go on after one; the run
// then ends as interrupted. Not a std::exception, so that no handler takes
// it for a failure.
struct AnalysisStopped {};

// While one exists, the analysis's stop points end it on a stop request:
// an interrupt, or the run's abort request (set by the host's hook).
// Outside one (output steps, tests of single readers) they never throw.
class StoppableAnalysis {
 public:
  explicit StoppableAnalysis(const bool& abortRequest);
  ~StoppableAnalysis();
  StoppableAnalysis(const StoppableAnalysis&) = delete;
  StoppableAnalysis& operator=(const StoppableAnalysis&) = delete;

 private:
  const bool* previous_;
};

// While one exists, the same stop points end the writing of the pages on
// an interrupt, or on the same stop asked for by a host (RequestEngineStop).
// The run's abort request does not stop them: it is for the reading of the
// files.
class StoppableOutput {
 public:
  StoppableOutput();

 private:
  StoppableAnalysis stoppable_;
};

// The stop points of the loops that grow with the input: one flag read
// when no stop is asked for. The first lets the host run before.
void LetHostRunOrStop();
void EndAnalysisIfStopped();
// The stop point of a loop whose turns are short (a term of an expression,
// a stretch of a file's characters, a word or tag of a long source's
// colouring): once every so many turns the host is let run and the flags
// are read, as a host's turn (a window kept running) costs far more than
// such a turn; a turn between costs a count.
void StopPointOfShortTurn();

// Call inside a catch block that goes on after a failure: a stop goes on.
void RethrowIfAnalysisStopped();

}  // namespace fendrake

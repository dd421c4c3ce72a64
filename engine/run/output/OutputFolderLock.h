#pragma once
// One run at a time in an output folder. Two runs into one folder would
// write the same pages, logs and scratch files and remove each other's; so
// a run holds the folder (platform/FolderLock.h) from its start to its end,
// and a second run fails at once, saying the folder is in use, rather than
// waiting an unknown time behind it. Holding the folder also tells that no
// live run owns the scratch entries (".cartalune-...") found there: they
// are what a run that was killed left, and are removed.
#include "engine/run/RunContext.h"

namespace fendrake {

// Takes the output folder for the run (nothing when the run holds it
// already) and removes the scratch entries of ended runs, logging their
// names. A run that holds another folder (its destination has moved since)
// lets that one go once it holds the new one. Raises 0x80040005 when another run holds the folder and 75 when
// no lock can be made there; on a file system that keeps no locks the run
// goes on without one (logged) and removes nothing.
void LockOutputFolder(RunContext& run);

}  // namespace fendrake

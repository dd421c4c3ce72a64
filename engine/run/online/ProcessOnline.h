#pragma once
// The online pass of a run: what the script files produced becomes the
// reference set, the live database is scripted to a private folder and
// parsed like any project's files, encrypted objects take over the
// analysis of their namesakes in the script files, and the folder goes.
#include "engine/run/RunContext.h"

namespace fendrake {

// Nothing unless OnlineMode is set and DBName names a database. Raises
// (with "HTMLGenerator::ProcessOnline::$" in front) when the server cannot
// be reached, lacks the database or the run's dialect is not SQL Server's.
void ProcessOnline(RunContext& run);

// Moves every object of the current set into the reference set (the
// objects themselves, so nothing of them is lost); system messages are
// shared, and stay current.
void CloneCurrentToReference(RunContext& run);

// Each encrypted function, procedure, trigger and view of the database
// takes over the analysis of its namesake in the reference set (the name,
// or the name under "dbo.").
void MergeEncrypted(RunContext& run);

}  // namespace fendrake

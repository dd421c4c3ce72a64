#pragma once
// Compiles the written help project into the compiled help file.
#include "fendrake/HTMLGenerator.h"

namespace fendrake {

// With CHMOutput: runs the help compiler (the engine-wide compiler folder
// holds "chmcmd") on the project's ".hhp" file in the output folder, with
// the run's time limit, and copies its output ("hhc.log") into the engine
// log. The help file is compiled aside (StagedHelpProject) and replaces the
// previous one only when complete. Without a compiler folder the host is
// told and nothing is compiled. HelpCompiled is set only when the compiled
// help file exists and is not empty; otherwise the failure is logged and
// raised, and the previous help file stays.
void CompileOutput(HTMLGenerator& generator);

}  // namespace fendrake

#pragma once
// A report definition file into one documented report: the file is loaded
// as XML, its namespaces checked, its annotation prefix found, the report
// added with its own annotations, and every data set handed to the report
// reader of the analysis.
#include "engine/run/RunContext.h"

namespace fendrake {

// Reads run.InputFileName. A file that holds no data set is logged and
// adds no report. A file that is too large or cannot be loaded as XML
// raises (it was not read), as does a failure of the report reader (the
// document is released either way).
void ReadReportFile(RunContext& run);

}  // namespace fendrake

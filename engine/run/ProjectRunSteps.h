#pragma once
// The generator steps a batch run calls around its file loop. Each step
// joins here as its part of the engine is built; a step that is not built
// yet is logged once per run, so a run never claims output it did not make.
#include "engine/run/config/ProjectSettings.h"
#include "fendrake/HTMLGenerator.h"

namespace fendrake {

// Reads the language file, the contents layout and the project's
// configuration files.
void RunConfigurationStep(HTMLGenerator& generator);

// The live database, when the project documents one.
void RunOnlineStep(HTMLGenerator& generator);

// The XML document's file name in the output folder.
platform::Text XMLOutputName(const platform::Text& projectFile);

// The compiled help and the PDF: a failure is recorded on the run (see
// RunProblems) and the later steps still run.
void RunCompileStep(HTMLGenerator& generator);
void RunPDFStep(HTMLGenerator& generator, const platform::Text& xmlFile, const platform::Text& pdfFile);

// Linking, the help project files, the compiled help, the XML document,
// the PDF, the clean-up and the display, in the batch run's order.
void RunOutputSteps(HTMLGenerator& generator, const ProjectSettings& settings);

}  // namespace fendrake

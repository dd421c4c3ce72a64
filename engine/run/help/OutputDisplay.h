#pragma once
// Opening the finished outputs when the project asks for it.
#include <memory>

#include "fendrake/HTMLGenerator.h"
#include "platform/Launcher.h"

namespace fendrake {

// Opens the compiled help file (LaunchHelp, CHMOutput, and only when this
// run compiled it) and the PDF (PDFOutput, LaunchPDF, and only when this
// run wrote it) through the desktop's opener, without waiting. An opener
// that cannot be started is logged; the outputs are complete either way.
void DisplayOutput(HTMLGenerator& generator);

// Replaces the engine's launcher (the engine holds its own copy of the
// platform library, so a host or test sets it here).
void SetDisplayLauncher(std::shared_ptr<platform::Launcher> launcher);

}  // namespace fendrake

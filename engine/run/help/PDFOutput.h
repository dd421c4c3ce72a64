#pragma once
// The PDF output: the PDF writer ("quarlen" in the program folder) turns
// the XML document and the written pages into one PDF.
#include "fendrake/HTMLGenerator.h"

namespace fendrake {

// The PDF's file name in the output folder: the project file without
// ".chm", trimmed, with ".pdf".
platform::Text PDFOutputName(const platform::Text& projectFile);

// With PDFOutput: writes the XML document without the objects unless the
// XML step wrote it (when that step failed, into a folder of its own that
// goes after the step, so that whatever stands in the XML document's place
// stays), runs the writer through the build script (its messages go to
// "pdf.log", which is copied into the engine log) and records "pdf.log" and
// "output.tmp" for clean-up. The writer replaces an earlier PDF only with a
// complete one. Only a PDF that exists and is not empty counts as written
// (WrittenPDF); any failure is logged and raised with the writer's reason.
void CompilePDFOutput(HTMLGenerator& generator, const platform::Text& xmlFile, const platform::Text& pdfFile);

}  // namespace fendrake

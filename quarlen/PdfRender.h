#pragma once
// The PDF writer program: "quarlen XML PDF SIZE", run in the output folder.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "quarlen/Book.h"

namespace quarlen {

// What renders the book: weasyprint's Python with the render script
// ("quarlen_render.py" beside the program), which lets weasyprint read only
// regular files of the output folder and the installation folder.
struct RenderTools {
  std::vector<std::string> Python;         // the interpreter (and its options); empty: weasyprint is missing
  std::filesystem::path Script;            // quarlen_render.py
  std::filesystem::path InstallationFolder;
  BookCut Cut;                             // the parts laid out side by side
};

// The interpreter of the "weasyprint" program on the PATH, the script and
// installation folder beside the running program, and two parts for each
// core, so that a core that finishes early takes another.
RenderTools InstalledRenderTools();

// The interpreter named by the first line ("#!") of a script; {"python3"}
// when it names none.
std::vector<std::string> ScriptInterpreter(const std::filesystem::path& script);

// Biggest file (image, style sheet) the book may take in.
inline constexpr std::uintmax_t kMaxResourceBytes = 32u << 20;

// Writes the book to "output.tmp" in the current folder and has weasyprint
// render it into a new file beside the PDF (never in its place), which
// replaces the PDF only when it is complete and not empty, so a failed or
// ended render leaves the previous PDF, or none. Every message goes to out;
// when no PDF was written, the last line says why. Returns 0 only when the
// PDF was written; 2 for wrong arguments or a page size other than Letter,
// Legal or A4; 1 for any other failure.
int RunQuarlen(const std::vector<std::string>& args, std::ostream& out,
               const RenderTools& tools = InstalledRenderTools());

}  // namespace quarlen

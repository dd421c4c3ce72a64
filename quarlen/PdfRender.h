#pragma once
// The PDF writer program: "quarlen XML PDF SIZE", run in the output folder.
#include <ostream>
#include <string>
#include <vector>

namespace quarlen {

// Writes the book to "output.tmp" in the current folder and has weasyprint
// render it into the PDF. Every message goes to out. Returns 0 only when
// the PDF exists and is not empty; 2 for wrong arguments or a page size
// other than Letter, Legal or A4; 1 for any other failure.
int RunQuarlen(const std::vector<std::string>& args, std::ostream& out);

}  // namespace quarlen

#pragma once
// Small text helpers of the PDF writer (UTF-8 throughout).
#include <string>
#include <string_view>

namespace quarlen {

// Text for HTML element content and attribute values.
std::string EscapeHtml(std::string_view text);
// A CSS string literal (quotes included) holding the text.
std::string CssString(std::string_view text);
// Whether the name is a plain file name: no folder part, not "." or "..",
// no control characters. Only such names are read from the output folder.
bool IsPlainFileName(std::string_view name);

}  // namespace quarlen

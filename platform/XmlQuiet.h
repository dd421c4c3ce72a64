#pragma once
// The XML libraries print their complaints to stderr by default; the
// engine reports them through its own errors and parse-error records.
namespace platform {

// Silences the XML libraries' default error output for this thread.
void QuietXml();

}  // namespace platform

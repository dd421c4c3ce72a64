#pragma once
// The runner's command line: /F project, /O output, /L log, /E level,
// /D 1|0 and /P, in any order. A switch is recognised by its second
// character (either case); its value starts after the letter and an
// optional ":". The first argument of each switch counts.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace console {

struct ConsoleSwitches {
  std::optional<std::string> Project;  // F
  std::optional<std::string> Output;   // O
  std::optional<std::string> Log;      // L
  std::optional<int32_t> Level;        // E
  bool Display = false;                // D (value beginning with "1")
  bool Pipe = false;                   // P
};

// args: the arguments after the program name.
ConsoleSwitches ReadSwitches(const std::vector<std::string>& args);

// True when the usage text is what the command line asks for: no
// arguments, more than six, or any argument whose second character is "?".
bool WantsUsage(const std::vector<std::string>& args);

// The decimal number at the start of text (0 without a leading digit;
// values beyond 32 bits are held at the limit).
int32_t LeadingNumber(const std::string& text);

// The full path of a value; the value itself when it has none.
std::string AbsolutePath(const std::string& value);

}  // namespace console

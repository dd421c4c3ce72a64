#pragma once
// The runner's command line: /F project, /O output, /L log, /E level,
// /D 1|0 and /P, in any order. A switch is a "/" or "-" and its letter
// (either case); its value starts after the letter and an optional ":".
// Each switch is given once: a second one is a fault of the command line,
// for which of the two was meant cannot be told.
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
  // What no switch takes ("--help", "-h", a path without /F), in order.
  std::vector<std::string> NotUnderstood;
  // Every argument of each switch given more than once, by switch in the
  // order the switches first came; the values above are the first ones.
  std::vector<std::vector<std::string>> Repeated;
  // The E value when it is not a decimal number (Level is then 0).
  std::optional<std::string> LevelNotANumber;
};

// args: the arguments after the program name.
ConsoleSwitches ReadSwitches(const std::vector<std::string>& args);

// True when the usage text is what the command line asks for: no
// arguments, or any argument whose second character is "?".
bool WantsUsage(const std::vector<std::string>& args);

// What keeps a command line that asks for no usage text from running,
// one sentence each: an argument no switch takes, a switch given more than
// once, an /E value that is no number, no project file. Empty when it can run.
std::vector<std::string> CommandLineFaults(const ConsoleSwitches& switches);

// The decimal number at the start of text (0 without a leading digit;
// values beyond 32 bits are held at the limit).
int32_t LeadingNumber(const std::string& text);

// The full path of a value; the value itself when it has none.
std::string AbsolutePath(const std::string& value);

}  // namespace console

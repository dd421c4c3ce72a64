#include "console/ConsoleSwitches.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <limits>
#include <string_view>

namespace console {
namespace {

constexpr std::string_view kSwitchLetters = "foledp";

char LetterOf(const std::string& arg) { return static_cast<char>(std::tolower(static_cast<unsigned char>(arg[1]))); }

// A slip such as "--help", "-h" or a bare path names no switch; a path
// must not pass for one because its second character is a switch letter.
bool IsSwitch(const std::string& arg) {
  if (arg.size() < 2 || (arg[0] != '/' && arg[0] != '-')) return false;
  return kSwitchLetters.find(LetterOf(arg)) != std::string_view::npos;
}

bool IsDecimal(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
  });
}

std::string ValueOf(const std::string& arg) {
  if (arg.size() <= 2) return {};
  return arg[2] == ':' ? arg.substr(3) : arg.substr(2);
}

}  // namespace

bool WantsUsage(const std::vector<std::string>& args) {
  if (args.empty()) return true;
  for (const std::string& arg : args) {
    if (arg.size() >= 2 && arg[1] == '?') return true;
  }
  return false;
}

int32_t LeadingNumber(const std::string& text) {
  int64_t value = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) break;
    value = value * 10 + (c - '0');
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  }
  return static_cast<int32_t>(value);
}

ConsoleSwitches ReadSwitches(const std::vector<std::string>& args) {
  ConsoleSwitches out;
  std::string seen;  // the switch letters in the order they first came
  std::vector<std::vector<std::string>> given(kSwitchLetters.size());
  for (const std::string& arg : args) {
    if (arg.empty()) continue;
    if (!IsSwitch(arg)) {
      out.NotUnderstood.push_back(arg);
      continue;
    }
    const char letter = LetterOf(arg);
    given[kSwitchLetters.find(letter)].push_back(arg);
    if (seen.find(letter) != std::string::npos) continue;
    seen += letter;
    const std::string value = ValueOf(arg);
    switch (letter) {
      case 'f': out.Project = value; break;
      case 'o': out.Output = value; break;
      case 'l': out.Log = value; break;
      case 'e':
        out.Level = LeadingNumber(value);
        if (!IsDecimal(value)) out.LevelNotANumber = value;
        break;
      case 'd': out.Display = !value.empty() && value[0] == '1'; break;
      case 'p': out.Pipe = true; break;
      default: break;
    }
  }
  for (const char letter : seen) {
    std::vector<std::string>& all = given[kSwitchLetters.find(letter)];
    if (all.size() > 1) out.Repeated.push_back(std::move(all));
  }
  return out;
}

std::vector<std::string> CommandLineFaults(const ConsoleSwitches& switches) {
  std::vector<std::string> faults;
  for (const std::string& arg : switches.NotUnderstood) {
    faults.push_back("The argument [" + arg + "] was not understood.");
  }
  for (const std::vector<std::string>& all : switches.Repeated) {
    std::string listed;
    for (const std::string& arg : all) listed += (listed.empty() ? "[" : ", [") + arg + "]";
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(all.front()[1])));
    faults.push_back(std::string("The switch /") + letter + " was given more than once: " + listed + ".");
  }
  if (switches.LevelNotANumber) {
    faults.push_back("The error level [" + *switches.LevelNotANumber + "] given with /E is not a decimal number.");
  }
  if (!switches.Project || switches.Project->empty()) {
    faults.push_back("No project file was supplied; name it with /F.");
  }
  return faults;
}

std::string AbsolutePath(const std::string& value) {
  if (value.empty()) return value;
  std::error_code ec;
  const auto full = std::filesystem::absolute(value, ec);
  return ec ? value : full.lexically_normal().string();
}

}  // namespace console

/*
 * Reads a written help project back, gathers the names its files section lists, appends the
 * missing ones of the run and writes the whole text again. Names go at the very end of the text,
 * so the project must already be on disk and no other section may follow the files section.
 */
#include "engine/run/help/HelpFileList.h"

#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "platform/Paths.h"

namespace fendrake {

namespace {

std::string TrimmedLine(std::string line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
  return line;
}

// The names the files section lists already (the template's start page,
// the group pages).
std::set<std::string> ListedFiles(const std::string& project) {
  std::set<std::string> listed;
  std::istringstream lines(project);
  bool inFiles = false;
  for (std::string line; std::getline(lines, line);) {
    line = TrimmedLine(line);
    if (!line.empty() && line.front() == '[') {
      // Each heading decides anew, so lines under a later heading are not taken for file names.
      inFiles = line == "[FILES]";
    } else if (inFiles && !line.empty()) {
      listed.insert(line);
    }
  }
  return listed;
}

}  // namespace

bool CompleteHelpFileList(const platform::Text& projectPath, const std::vector<platform::Text>& files) {
  if (files.empty()) return false;
  const auto path = platform::MapPath(projectPath);
  std::optional<std::string> project = platform::ReadFileBytes(path);
  if (!project) return false;
  const std::set<std::string> listed = ListedFiles(*project);
  // Without a closing line break the first added name would run into the last line.
  if (!project->empty() && project->back() != '\n') *project += "\r\n";
  for (const platform::Text& file : files) {
    std::string name = platform::ToUtf8(file);
    if (listed.count(name) == 0) *project += name + "\r\n";
  }
  return platform::WriteFileBytes(path, *project);
}

}  // namespace fendrake

/*
 * Stages a help compile: the constructor makes a private folder beside the project and a project
 * copy whose compiled-file line points into it, the compiler runs on that copy, and Publish moves
 * the result over the target. Publish must come before destruction, which deletes the copy and the
 * stage with anything still inside.
 */
#include "engine/run/help/StagedHelpProject.h"

#include <cstdio>
#include <sstream>
#include <string>

#include "platform/EngineError.h"
#include "platform/Paths.h"

namespace fendrake {

namespace fs = std::filesystem;

namespace {

using platform::T;
using platform::Text;

constexpr int32_t kErrPathFileAccess = 75;
constexpr char kCompiledFileKey[] = "compiled file=";

[[noreturn]] void RaiseNotWritten(const Text& path) {
  throw platform::EngineError(kErrPathFileAccess, T("Fendrake"), T("The file [") + path + T("] could not be written."));
}

bool IsCompiledFileLine(const std::string& line) {
  // sizeof counts the terminating null, so the key's length is 15 - 1 = 14 characters.
  if (line.size() < sizeof kCompiledFileKey - 1) return false;
  for (std::size_t i = 0; i + 1 < sizeof kCompiledFileKey; ++i) {
    const char c = line[i];
    if ((c >= 'A' && c <= 'Z' ? c + 32 : c) != kCompiledFileKey[i]) return false;
  }
  return true;
}

// The project with its "Compiled file" line naming the file in the stage.
std::string StagedProjectText(const std::string& project, const std::string& stagedFile) {
  std::istringstream lines(project);
  std::string out;
  for (std::string line; std::getline(lines, line);) {
    if (IsCompiledFileLine(line)) {
      // getline strips only the newline, so a CRLF line still ends in a carriage return, which the
      // replacement must carry over.
      const bool cr = !line.empty() && line.back() == '\r';
      line = "Compiled file=" + stagedFile + (cr ? "\r" : "");
    }
    out += line + "\n";
  }
  return out;
}

}  // namespace

StagedHelpProject::StagedHelpProject(const Text& projectPath, const Text& helpFileName)
    : helpFileName_(helpFileName) {
  const fs::path project = platform::MapPath(projectPath);
  folder_ = project.has_parent_path() ? project.parent_path() : fs::path(".");
  const auto text = platform::ReadFileBytes(project);
  if (!text) RaiseNotWritten(projectPath);
  try {
    stage_ = std::make_unique<platform::PrivateFolder>(".cartalune-chm-", folder_);
  } catch (const platform::EngineError&) {
    RaiseNotWritten(platform::PathText(folder_));
  }
  const std::string stageName = stage_->Path().filename().string();
  projectName_ = platform::FromUtf8(stageName + ".hhp");
  projectCopy_ = folder_ / (stageName + ".hhp");
  // The staged path is relative to the folder holding the copy: a stage ".cartalune-chm-x" and
  // "help.chm" give ".cartalune-chm-x/help.chm".
  if (!platform::WriteFileBytes(projectCopy_, StagedProjectText(*text, stageName + "/" + platform::ToUtf8(helpFileName)))) {
    projectCopy_.clear();
    RaiseNotWritten(platform::PathText(folder_ / (stageName + ".hhp")));
  }
}

StagedHelpProject::~StagedHelpProject() {
  std::error_code ec;
  if (!projectCopy_.empty()) fs::remove(projectCopy_, ec);
}

fs::path StagedHelpProject::CompiledFile() const { return stage_->Path() / platform::MapPath(helpFileName_); }

void StagedHelpProject::Publish(const Text& target) const {
  // The stage lies inside the project's folder, so for a target there this is a rename within one
  // directory tree, with no copying that could stop halfway.
  if (std::rename(CompiledFile().c_str(), platform::MapPath(target).c_str()) != 0) RaiseNotWritten(target);
}

}  // namespace fendrake

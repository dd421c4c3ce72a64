#pragma once
// A help compilation that cannot destroy the previous help file: the
// compiler writes into a private folder inside the output folder, under the
// help file's own name (the name the compiled file records), through a copy
// of the help project that names that folder; the result is renamed into
// place only once it is complete. A failed, ended or interrupted compile
// leaves the previous help file as it was, and a link at the help file's
// place is replaced, never written through.
#include <filesystem>
#include <memory>

#include "platform/PrivateFolder.h"
#include "platform/Text.h"

namespace fendrake {

class StagedHelpProject {
 public:
  // projectPath: the written help project; helpFileName: the name its
  // "Compiled file" gives, in the same folder. Raises 75 when the folder or
  // the copy cannot be made.
  StagedHelpProject(const platform::Text& projectPath, const platform::Text& helpFileName);
  // Removes the copy and the folder with whatever the compiler left there.
  ~StagedHelpProject();
  StagedHelpProject(const StagedHelpProject&) = delete;
  StagedHelpProject& operator=(const StagedHelpProject&) = delete;

  // The copy's name in the output folder, for the compiler's argument.
  const platform::Text& ProjectName() const { return projectName_; }
  // Where the compiler writes the help file.
  std::filesystem::path CompiledFile() const;
  // Renames the compiled file over target; raises 75 naming target when
  // that fails.
  void Publish(const platform::Text& target) const;

 private:
  std::filesystem::path folder_;
  platform::Text helpFileName_;
  std::unique_ptr<platform::PrivateFolder> stage_;
  platform::Text projectName_;
  std::filesystem::path projectCopy_;
};

}  // namespace fendrake

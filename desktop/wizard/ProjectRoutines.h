#pragma once
// The wizard's project handling: loading a project file (and one of the
// earlier product's), saving it on leaving, the recent-projects list of
// step 1, the source-file tree of step 6 and the file lists a run takes.
// Works on the wizard's controls and state and reaches the world through
// the wizard's ports, so tests drive it without a display.
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "desktop/wizard/RecentProjects.h"
#include "desktop/wizard/Wizard.h"
#include "engine/run/config/ProjectSettings.h"

namespace desktop::wizard {

class ProjectRoutines : public WizardProjectRoutines {
 public:
  // Wires step 1's buttons and the tree's events; the wizard must be given
  // these routines (SetProjectRoutines) before it loads.
  explicit ProjectRoutines(Wizard& wizard);

  // Where "History.ini" lives (tests point it elsewhere).
  void SetHistoryFile(std::filesystem::path path) { historyFile_ = std::move(path); }
  const std::filesystem::path& HistoryFile() const { return historyFile_; }
  MRUFiles& Recent() { return recent_; }
  const MRUFilePtr& CurrentEntry() const { return currentEntry_; }

  // Loading.
  bool InitFromConfig() override;
  bool InitFromMireltaConfig(const Text& path);
  void ShowProjectNotFound(const Text& path) override;

  // Saving.
  void LeaveProject() override;
  bool SaveConfig();
  // The settings text the save writes for the controls as they stand.
  Text SettingsText();

  // Recent projects and step 1.
  void LoadRecentProjects(bool read) override;
  void ForgetCurrentEntry() override { currentEntry_.reset(); }
  void WriteRecentProjects();
  void RecordCurrentProject();
  void LoadPrevious();
  void RemoveProject();
  void BrowsePrevious();

  // The source-file tree.
  void BuildFolderTree() override;
  bool IsSelectedFileType(const Text& name);
  Text GetImageKeyForFile(const Text& path);
  void SetChildrenChecked(bool state, int first);
  void UpdateParentChecked(int node);
  void UpdateFolderCaption(int node, bool fromChild);
  void UpdateChildCaptions(int node);
  int32_t CountFiles(int node, int32_t& total, bool includeSiblings);
  int32_t CountSelectedFiles() override;
  void RunPendingRequest() override;
  void NodeCheck(int node);

  // The run's file lists.
  void PrepareRunFiles() override;
  void CollectSelectedFiles(int node);
  void LoadExternalFileList(const Text& path);

 private:
  void WireProjectChoice();
  void WireTree();
  void LoadChosen(bool loaded, const Text& missingPath);
  // Key table helpers for the load.
  Text Setting(const char32_t* key) const;
  void LoadNumber(form::CheckBox& box, const char32_t* key, std::optional<int> whenEmpty = std::nullopt);
  void LoadTruth(form::OptionButton& button, const char32_t* key);
  void ApplyProjectFolders(const Text& projectFolder);
  void LoadProjectName();
  void ApplyClickRules();
  // The project file's text, its decoding notice logged; nullopt (logged
  // under caller's name) when it cannot be read or is no project file.
  std::optional<Text> ReadProjectText(const Text& path, const Text& caller);
  void ReadSettingsList(const Text& contents);
  void ReadSelectedFiles(const Text& contents);
  // Tree walk.
  void AddFolderNode(const std::filesystem::path& folder, const Text& rootPath, int node);
  void AddFileNodes(const std::vector<std::filesystem::path>& files, const Text& rootPath, int node);
  bool StopRequested() const;
  Text FolderCaption(int node);
  // The node and the siblings that follow it.
  std::vector<int> SiblingsFrom(int node) const;
  fendrake::ProjectSettings FileTypes() const;
  Text ProjectFileFor(const Text& outputFile) const;

  Wizard& w_;
  WizardControls& c_;
  WizardState& s_;
  MRUFiles recent_;
  MRUFilePtr currentEntry_;
  Text selectedRecent_;
  Text notProjectPath_;  // the last file refused as no project  // the title the recent-projects box must show
  std::filesystem::path historyFile_;
  bool ignoreNodeCheck_ = false;
  bool leftButtonDown_ = false;
  fendrake::ProjectSettings fileTypes_;
};

// The project-file extension, the program's name.
inline constexpr char32_t kProjectExtension[] = U"Cartalune";

}  // namespace desktop::wizard

// Step 1's choice of an existing project: the recent-projects box filled
// from "History.ini" in the wizard's state folder, and the Load, Delete and
// Browse buttons.
#include <filesystem>

#include "desktop/wizard/PathRules.h"
#include "desktop/wizard/ProjectRoutines.h"
#include "platform/Logger.h"
#include "platform/Paths.h"

namespace desktop::wizard {
namespace {

constexpr char kHistoryFileName[] = "History.ini";
// A recent-projects file is a few lines; a larger one is not read.
constexpr uintmax_t kMaxHistoryBytes = 1u << 20;
constexpr int kEnterKey = 13;

// The project file of a chosen file: the same name with the project
// extension in place of its own ("C:\P\Proj.txt" -> "C:\P\Proj.Cartalune").
Text ProjectPathOf(const Text& path) {
  const size_t dot = path.rfind(U'.');
  const size_t cut = path.find_last_of(U"\\/");
  if (dot == Text::npos || (cut != Text::npos && dot < cut)) return path + U"." + kProjectExtension;
  return path.substr(0, dot + 1) + kProjectExtension;
}

Text ExtensionOf(const Text& path) {
  const size_t dot = path.rfind(U'.');
  const size_t cut = path.find_last_of(U"\\/");
  if (dot == Text::npos || (cut != Text::npos && dot < cut)) return {};
  return path.substr(dot + 1);
}

}  // namespace

ProjectRoutines::ProjectRoutines(Wizard& wizard)
    : w_(wizard),
      c_(wizard.Controls()),
      s_(wizard.State()),
      recent_([&wizard] { return wizard.Ports().clock.Now(); }),
      historyFile_(platform::Logger::StateFolder("cartalune") / kHistoryFileName) {
  WireProjectChoice();
  WireTree();
}

void ProjectRoutines::WireProjectChoice() {
  c_.btnLoadPrevious.OnClick([this] { LoadPrevious(); });
  c_.btnRemoveProject.OnClick([this] { RemoveProject(); });
  c_.btnBrowsePrevious.OnClick([this] { BrowsePrevious(); });
  // Nothing can be typed into the box: it shows a listed title or nothing.
  c_.edtPreviousProjects.OnChange([this] {
    if (c_.edtPreviousProjects.Text() != selectedRecent_) c_.edtPreviousProjects.SetText(selectedRecent_);
  });
  c_.edtPreviousProjects.OnClick([this] { selectedRecent_ = c_.edtPreviousProjects.Text(); });
  c_.edtPreviousProjects.OnKeyDown([this](int key) {
    if (key == kEnterKey && !platform::TrimBlanks(c_.edtPreviousProjects.Text()).empty()) LoadPrevious();
  });
}

void ProjectRoutines::LoadRecentProjects(bool read) {
  c_.edtPreviousProjects.Clear();
  selectedRecent_.clear();
  recent_.SetMaxCount(s_.mlngRecentMaxCount);
  if (read) {
    recent_.RemoveAll();
    std::error_code ec;
    const auto size = std::filesystem::file_size(historyFile_, ec);
    const auto text = !ec && size <= kMaxHistoryBytes ? platform::ReadTextFile(historyFile_) : std::nullopt;
    if (!text) {
      RecordCurrentProject();
    } else if (text->empty()) {
      LeaveProject();
    } else {
      for (const Text& line : recent_.SetFileList(*text)) {
        w_.WriteLog(U"Recent projects: the line [" + line + U"] could not be read and was skipped.", 0);
      }
    }
  }
  MRUFilePtr newest;
  for (const MRUFilePtr& entry : recent_.Entries()) {
    if (entry->ProjectName.empty()) continue;
    c_.edtPreviousProjects.AddItem(entry->ProjectName);
    if (!newest || timegm(&entry->LastUsed) > timegm(&newest->LastUsed)) newest = entry;
  }
  const bool any = c_.edtPreviousProjects.ListCount() > 0;
  for (form::Control* control : std::initializer_list<form::Control*>{
           &c_.edtPreviousProjects, &c_.btnLoadPrevious, &c_.lblRecentProjects, &c_.btnRemoveProject}) {
    control->SetEnabled(any);
  }
  if (any) {
    selectedRecent_ = newest->ProjectName;
    c_.edtPreviousProjects.SetText(selectedRecent_);
  }
}

void ProjectRoutines::WriteRecentProjects() {
  std::error_code ec;
  std::filesystem::create_directories(historyFile_.parent_path(), ec);
  if (!platform::WriteTextFileUtf8(historyFile_, recent_.FileList())) {
    w_.WriteLog(U"Recent projects: the file [" + platform::PathText(historyFile_) + U"] could not be written.", 0);
  }
}

// The open project is listed without being saved, so only under a project
// file that is there: the one a save would write, else the one it was
// loaded from.
void ProjectRoutines::RecordCurrentProject() {
  if (recent_.Count() >= 1 && s_.mintStep == 1) return;
  if (s_.mstrOutputFile.empty()) return;
  Text projectFile = ProjectFileFor(s_.mstrOutputFile);
  if (!FileExists(projectFile)) projectFile = s_.mstrProjectFile;
  if (!FileExists(projectFile)) return;
  s_.mstrProjectFile = projectFile;
  recent_.Add(s_.mstrProjectName, s_.mstrProjectFile, w_.Ports().clock.Now());
  WriteRecentProjects();
}

// After a load from step 1: on to the next step, or the missing-project
// message.
void ProjectRoutines::LoadChosen(bool loaded, const Text& missingPath) {
  if (!loaded) {
    ShowProjectNotFound(missingPath);
    return;
  }
  if (!w_.LeaveStep(1)) return;
  if (s_.mintStep < 7) ++s_.mintStep;
  w_.RefreshStep();
}

void ProjectRoutines::LoadPrevious() {
  currentEntry_ = recent_.Item(c_.edtPreviousProjects.Text());
  if (currentEntry_->ProjectFile.empty()) {
    ShowProjectNotFound(currentEntry_->ProjectFile);
    return;
  }
  s_.mstrProjectFile = currentEntry_->ProjectFile;
  const Text path = s_.mstrProjectFile;
  LoadChosen(InitFromConfig(), path);
}

void ProjectRoutines::RemoveProject() {
  recent_.Remove(c_.edtPreviousProjects.Text());
  WriteRecentProjects();
  LoadRecentProjects(false);
}

void ProjectRoutines::BrowsePrevious() {
  std::error_code ec;
  form::FileDialogRequest request;
  request.title = U"Select project file";
  request.fileName = U"Select project file";
  request.defaultExtension = Text(U".") + kProjectExtension;
  request.filter =
      U"All Project Files (*.Mirelta, *.Cartalune)|*.Mirelta;*.Cartalune|Cartalune Project Files "
      U"(*.Cartalune)|*.Cartalune|Mirelta Project Files (*.Mirelta)|*.Mirelta";
  request.initialFolder = platform::PathText(std::filesystem::current_path(ec));
  request.pathMustExist = true;
  const std::optional<Text> chosen = w_.Ports().fileDialog.Show(request);
  if (!chosen || chosen->empty()) return;
  s_.mstrProjectFile = ProjectPathOf(*chosen);
  if (platform::LowerAscii(ExtensionOf(*chosen)) == U"mirelta") {
    LoadChosen(InitFromMireltaConfig(*chosen), *chosen);
    return;
  }
  const Text path = s_.mstrProjectFile;
  LoadChosen(InitFromConfig(), path);
}

}  // namespace desktop::wizard

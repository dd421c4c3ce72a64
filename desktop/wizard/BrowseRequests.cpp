#include "desktop/wizard/BrowseRequests.h"

#include <filesystem>

#include "desktop/wizard/PathRules.h"
#include "platform/Paths.h"

namespace desktop::wizard {
namespace {

constexpr char32_t kSourcePlaceholder[] = U"Select input directory";
constexpr char32_t kOutputPlaceholder[] = U"Select output directory";

Text FolderOrCurrent(const Text& folder) {
  if (!folder.empty()) return folder;
  std::error_code ec;
  return platform::PathText(std::filesystem::current_path(ec));
}

form::FileDialogRequest FolderRequest(const char32_t* placeholder, const Text& folder) {
  form::FileDialogRequest request;
  request.save = true;
  request.fileName = placeholder;
  request.title = placeholder;
  request.initialFolder = FolderOrCurrent(folder);
  return request;
}

}  // namespace

form::FileDialogRequest SourceFolderRequest(const Text& extension, const Text& filter, const Text& folder) {
  form::FileDialogRequest request = FolderRequest(kSourcePlaceholder, folder);
  request.defaultExtension = extension;
  request.filter = filter;
  return request;
}

form::FileDialogRequest OutputFolderRequest(const Text& folder) {
  form::FileDialogRequest request = FolderRequest(kOutputPlaceholder, folder);
  request.defaultExtension = U".chm";
  request.filter = U"Help Files (*.chm)|*.chm";
  return request;
}

form::FileDialogRequest FileListRequest(const Text& listFile) {
  form::FileDialogRequest request;
  request.title = U"Select a file containing a list of SQL files to process";
  request.filter = U"All files (*.*)|*.*";
  request.initialFolder = FolderOrCurrent(listFile.empty() ? Text() : FolderOfPath(listFile));
  return request;
}

// Only the file's own name gives an extension: a dot in a folder's name is
// none, and the placeholder carries none of its own.
FolderChoice AskFolder(form::FileDialogPort& dialog, const form::FileDialogRequest& request) {
  FolderChoice choice;
  choice.answer = dialog.Show(request).value_or(request.fileName);
  if (LastSeparator(choice.answer) != Text::npos) choice.folder = FolderOfPath(choice.answer);
  const Text fileName = FileNameOfPath(choice.answer);
  const size_t dot = fileName.rfind(U'.');
  if (dot != Text::npos && fileName.find(request.fileName) == Text::npos) choice.extension = fileName.substr(dot);
  return choice;
}

}  // namespace desktop::wizard

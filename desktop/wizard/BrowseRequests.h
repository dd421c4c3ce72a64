#pragma once
// The three browse buttons that the wizard and the settings editor share.
// Folders are picked with a save dialog and a placeholder name (the folder
// is what counts; a cancelled dialog gives back the placeholder, which names
// no folder, so nothing changes); the external file list with an open
// dialog. An empty folder starts the dialog in the current folder.
#include <optional>

#include "desktop/form/Ports.h"

namespace desktop::wizard {

using platform::Text;

form::FileDialogRequest SourceFolderRequest(const Text& extension, const Text& filter, const Text& folder);
form::FileDialogRequest OutputFolderRequest(const Text& folder);
form::FileDialogRequest FileListRequest(const Text& listFile);

// What a folder request brought back.
struct FolderChoice {
  Text answer;                    // the dialog's answer, the placeholder when cancelled
  std::optional<Text> folder;     // the folder it names
  std::optional<Text> extension;  // a picked file's own extension, with its dot
};
FolderChoice AskFolder(form::FileDialogPort& dialog, const form::FileDialogRequest& request);

}  // namespace desktop::wizard

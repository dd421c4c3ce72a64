#pragma once
// The project file (".Cartalune"): an Attributes text with the records
// AppSettings (delimiters 180/181) and ProjectFiles (182/183), and the rules
// that move a project's folders along with the project file. The path rules
// are pure functions of path texts, so drive-letter paths and POSIX paths
// are handled alike without touching the disk.
#include <functional>
#include <optional>

#include "engine/run/config/ProjectSettings.h"
#include "fendrake/Attributes.h"

namespace fendrake {

// Records of the outer text and the delimiters of the two inner texts.
inline constexpr char32_t kSettingsRecord[] = U"AppSettings";
inline constexpr char32_t kFilesRecord[] = U"ProjectFiles";
inline constexpr char32_t kSettingsField = U'\u00B4';
inline constexpr char32_t kSettingsSeparator = U'\u00B5';
inline constexpr char32_t kFilesField = U'\u00B6';
inline constexpr char32_t kFilesSeparator = U'\u00B7';

// A drive-letter path read from a project file in another drive moves to
// the project file's drive: D:\src with E:\proj gives E:\src. Paths without
// a drive letter (UNC, POSIX, relative) and references without one are
// returned unchanged.
Text RebaseDrive(TextView path, TextView reference);
// The text before the first "." (all of it without one).
Text GetBaseName(TextView text);
// The folder part of a path text (before its last separator); empty
// without a separator.
Text FolderOfPath(TextView path);
// An absolute path text with "." and ".." steps resolved, in the
// separator style of its root; a relative text comes back unchanged.
Text AbsoluteForm(TextView path);
// A relative or empty stored folder read against the folder of the file
// that names it (a project file, an XML project file); a rooted one as it is.
Text AnchoredFolder(const Text& folder, TextView fileFolder);
// One trailing separator removed ("C:\out\" -> "C:\out"; "/" stays).
Text WithoutTrailingSeparator(TextView path);
// True for "C:..." , "\\server..." and "/...".
bool IsRootedPath(TextView path);
// folder + the separator of its style + name.
Text JoinPath(TextView folder, TextView name);

// Letter, Legal and A4 in their own spelling; an absent or empty value is
// Letter; anything else stays as written for the run to refuse.
Text PageSizeOf(const std::optional<Text>& value);

// The output-path override: a path ending in ".chm" (any case) gives the
// output file name and the destination folder (each only when not empty);
// any other path is the destination folder.
void ApplyOutputPath(TextView path, Text& destination, Text& project);

struct ProjectFolders {
  Text Source;
  Text Destination;
  Text ExternalFileList;
  // When the stored source folder (or external list's folder) was not
  // there: which it was and which folder is read instead, as the log and
  // the user are told. Empty otherwise.
  Text MissingSourceNotice;
};

// Where a loaded project's folders are, given the folder of the project
// file. A stored source folder that exists is kept; otherwise it follows
// the project file (with Relative, the output folder keeps its place
// relative to the source folder), which the notice says: a mistyped or
// moved-away folder must not pass for a project tree copied elsewhere.
ProjectFolders ResolveProjectFolders(const ProjectSettings& settings, TextView projectFolder,
                                     const std::function<bool(TextView)>& folderExists);

// The settings text of a project (AppSettings) read onto fresh values.
// acl: the installation allows the any-user option.
ProjectSettings ReadProjectSettings(const Attributes& settings, bool acl);

// What a project file holds: its settings and its selected files (relative
// names, key and value alike).
struct ProjectFileContents {
  ProjectSettings Settings;
  AttributesPtr SelectedFiles;
};

// Reads a project file's text (already decoded). SQLPassword comes back as
// stored; the caller unprotects it.
ProjectFileContents ParseProjectFileText(TextView text, bool acl);

// The project-file form of settings and selected files (used by writers and
// tests); the text is what a file holds before encoding.
Text ProjectFileText(const Attributes& settings, const Attributes& selectedFiles);
// A settings or files list with the inner delimiters.
AttributesPtr NewSettingsList();
AttributesPtr NewSelectedFilesList();

}  // namespace fendrake

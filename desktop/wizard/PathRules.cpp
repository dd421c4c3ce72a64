/*
 * Judges and cuts paths as plain text, accepting both separators on every platform, and asks the
 * disk only in the two existence checks. Those checks map the typed path to a native one first.
 * The cutting functions share LastSeparator, so folder and file name split at the same place.
 */
#include "desktop/wizard/PathRules.h"

#include <filesystem>

#include "platform/Paths.h"

namespace desktop::wizard {

bool IsFullyQualified(TextView path) {
  if (path.empty()) return false;
  if (path.front() == U'/') return true;
  // "X:work" passes here, but IsQualifiedListPath also wants the backslash after the colon.
  if (path.size() >= 2 && path[1] == U':') return true;
  return path.substr(0, 2) == U"\\\\";
}

bool IsQualifiedListPath(TextView path) {
  if (path.empty()) return false;
  if (path.front() == U'/') return true;
  if (path.size() >= 3 && path.substr(1, 2) == U":\\") return true;
  return path.substr(0, 2) == U"\\\\";
}

size_t LastSeparator(TextView path) { return path.find_last_of(U"\\/"); }

Text FolderOfPath(TextView path) {
  const size_t cut = LastSeparator(path);
  if (cut == TextView::npos) return {};
  if (cut == 0 && path.front() == U'/') return U"/";
  return Text(path.substr(0, cut));
}

Text WithoutTrailingSeparator(TextView path) {
  if (path.size() > 1 && (path.back() == U'\\' || path.back() == U'/')) path.remove_suffix(1);
  return Text(path);
}

Text FileNameOfPath(TextView path) {
  const size_t cut = LastSeparator(path);
  return Text(cut == TextView::npos ? path : path.substr(cut + 1));
}

Text AfterLastDot(TextView text) {
  const size_t dot = text.rfind(U'.');
  return Text(dot == TextView::npos ? text : text.substr(dot + 1));
}

bool FileExists(TextView path) {
  // With an error code, a failed lookup gives false instead of throwing.
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(platform::MapPath(path), ec);
}

bool FolderExists(TextView path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_directory(platform::MapPath(path), ec);
}

}  // namespace desktop::wizard

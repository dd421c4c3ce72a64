#pragma once
// The recent-projects list: one entry per project title (titles compare
// without regard to letter case), in the order they were last recorded, at
// most MaxCount entries (the earliest used is dropped, never the one just
// added). Its file form, one line per entry ending CR LF:
//   title "=" YYYY-MM-DD HH:MM:SS "=" project file path
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Text.h"

namespace desktop::wizard {

using platform::Text;
using platform::TextView;

struct MRUFile {
  Text ProjectName;  // the title; also its key
  Text ProjectFile;
  std::tm LastUsed{};  // all zero: never
};

using MRUFilePtr = std::shared_ptr<MRUFile>;

// The date form of the recent-projects file; nothing for another text.
std::optional<std::tm> ReadRecentDate(TextView text);
Text RecentDateText(const std::tm& date);
bool IsZeroDate(const std::tm& date);

class MRUFiles {
 public:
  using Clock = std::function<std::tm()>;

  explicit MRUFiles(Clock now) : now_(std::move(now)) {}

  int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
  void Remove(TextView key);
  void RemoveAll() { entries_.clear(); }
  void SetMaxCount(int32_t count) { maxCount_ = count; }
  int32_t MaxCount() const { return maxCount_; }
  const std::vector<MRUFilePtr>& Entries() const { return entries_; }
  // The entry of a title, or a new empty one (not added).
  MRUFilePtr Item(TextView key) const;
  bool Exists(TextView key) const;
  // Adds or replaces the entry of a title at the end; a zero date is now.
  MRUFilePtr Add(TextView projectName, const Text& projectFile, std::tm lastUsed);

  Text FileList() const;
  // Replaces the list by the entries of a file's text: a line without a
  // date field, or with a project file met on an earlier line, is skipped.
  // Returns the skipped lines that could not be read.
  std::vector<Text> SetFileList(TextView text);

 private:
  size_t IndexOf(TextView key) const;  // npos when absent
  void Trim(const MRUFilePtr& kept);

  std::vector<MRUFilePtr> entries_;
  int32_t maxCount_ = 11;
  Clock now_;
};

// Titles are keys trimmed of blanks.
Text CleanKey(TextView key);

}  // namespace desktop::wizard

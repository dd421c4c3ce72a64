/*
 * Keeps the recent-projects list in memory and turns it into file text and back. SetFileList cuts
 * each line into title, date and path and hands them to Add, which removes an entry of the same
 * title, appends the new one and lets Trim enforce the limit. Every lookup goes through IndexOf,
 * which trims the key and ignores letter case, so a title occurs once. The limit is applied only
 * in Add, so set it before reading a file; lowering it later drops nothing until the next Add.
 */
#include "desktop/wizard/RecentProjects.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <unordered_set>

namespace desktop::wizard {
namespace {

constexpr size_t kDateLength = 19;  // YYYY-MM-DD HH:MM:SS

// Seconds for ordering; the clock's time read as if it were UTC.
int64_t SortSeconds(std::tm date) { return static_cast<int64_t>(timegm(&date)); }

// Accepts only the digits 0 to 9, so a sign or blank inside a field fails the whole date. The
// caller must make sure that at + count lies within the text.
std::optional<int> Digits(TextView text, size_t at, size_t count) {
  int value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < U'0' || text[i] > U'9') return std::nullopt;
    value = value * 10 + static_cast<int>(text[i] - U'0');
  }
  return value;
}

}  // namespace

Text CleanKey(TextView key) { return platform::TrimBlanks(key); }

bool IsZeroDate(const std::tm& date) { return date.tm_mday == 0 && date.tm_year == 0 && date.tm_mon == 0; }

std::optional<std::tm> ReadRecentDate(TextView text) {
  // The length is tested first, which keeps all the fixed positions read below inside the text.
  if (text.size() != kDateLength || text[4] != U'-' || text[7] != U'-' || text[10] != U' ' || text[13] != U':' ||
      text[16] != U':') {
    return std::nullopt;
  }
  const auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
  const auto hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  if (*month < 1 || *month > 12 || *day < 1 || *day > 31 || *hour > 23 || *minute > 59 || *second > 60) {
    return std::nullopt;
  }
  std::tm date{};
  // std::tm counts years from 1900 and months from 0: 2024-03-05 is held as 124, 2, 5.
  // RecentDateText adds both offsets back.
  date.tm_year = *year - 1900;
  date.tm_mon = *month - 1;
  date.tm_mday = *day;
  date.tm_hour = *hour;
  date.tm_min = *minute;
  date.tm_sec = *second;
  return date;
}

Text RecentDateText(const std::tm& date) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", date.tm_year + 1900, date.tm_mon + 1,
                date.tm_mday, date.tm_hour, date.tm_min, date.tm_sec);
  return platform::FromUtf8(text);
}

size_t MRUFiles::IndexOf(TextView key) const {
  const Text clean = CleanKey(key);
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (platform::EqualsNoCase(entries_[i]->ProjectName, clean)) return i;
  }
  return Text::npos;
}

void MRUFiles::Remove(TextView key) {
  const size_t at = IndexOf(key);
  if (at != Text::npos) entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
}

MRUFilePtr MRUFiles::Item(TextView key) const {
  const size_t at = IndexOf(key);
  // Never null: an unknown title gives a blank entry, which callers recognise by its empty
  // ProjectFile. A found entry is shared with the list, so changing it changes the list.
  return at == Text::npos ? std::make_shared<MRUFile>() : entries_[at];
}

bool MRUFiles::Exists(TextView key) const { return IndexOf(key) != Text::npos; }

MRUFilePtr MRUFiles::Add(TextView projectName, const Text& projectFile, std::tm lastUsed) {
  if (IsZeroDate(lastUsed) && now_) lastUsed = now_();
  auto entry = std::make_shared<MRUFile>(MRUFile{CleanKey(projectName), projectFile, lastUsed});
  // Removing before appending moves a re-recorded title to the end. The key is the new entry's own
  // copy, so it stays valid even if projectName views the title being removed.
  Remove(entry->ProjectName);
  entries_.push_back(entry);
  Trim(entry);
  return entry;
}

// Drops the earliest-used entries (the first of equal dates) until the list
// fits; the entry just added always stays.
void MRUFiles::Trim(const MRUFilePtr& kept) {
  // With a limit of at least 1, the loop runs only while two or more entries exist, so there is
  // one besides the kept entry to erase.
  const size_t limit = static_cast<size_t>(std::max<int32_t>(maxCount_, 1));
  while (entries_.size() > limit) {
    size_t oldest = Text::npos;
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i] == kept) continue;
      if (oldest == Text::npos || SortSeconds(entries_[i]->LastUsed) < SortSeconds(entries_[oldest]->LastUsed)) {
        oldest = i;
      }
    }
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(oldest));
  }
}

Text MRUFiles::FileList() const {
  Text out;
  for (const MRUFilePtr& entry : entries_) {
    out += CleanKey(entry->ProjectName) + U"=" + RecentDateText(entry->LastUsed) + U"=" + entry->ProjectFile +
           U"\r\n";
  }
  return out;
}

// A title may hold "=": the date field is the first "=" followed by a date
// and another "=".
std::vector<Text> MRUFiles::SetFileList(TextView text) {
  RemoveAll();
  std::vector<Text> bad;
  std::unordered_set<Text> files;
  for (Text line : platform::Split(text, U"\n")) {
    if (!line.empty() && line.back() == U'\r') line.pop_back();
    if (platform::TrimBlanks(line).empty()) continue;
    std::optional<std::tm> date;
    size_t at = line.find(U'=');
    // For "A=B=2024-01-02 03:04:05=C:\p" the "=" at 1 has no "=" 20 places on, so the search moves
    // to the one at 3, giving the title "A=B".
    for (; at != Text::npos; at = line.find(U'=', at + 1)) {
      if (at + 1 + kDateLength < line.size() && line[at + 1 + kDateLength] == U'=' &&
          (date = ReadRecentDate(TextView(line).substr(at + 1, kDateLength)))) {
        break;
      }
    }
    if (!date) {
      bad.push_back(line);
      continue;
    }
    const Text file = line.substr(at + kDateLength + 2);
    // For a repeated path the earlier line wins and the later is dropped without being reported;
    // for a repeated title the later line wins, through Add.
    if (!files.insert(platform::TrimBlanks(file)).second) continue;
    Add(line.substr(0, at), file, *date);
  }
  return bad;
}

}  // namespace desktop::wizard

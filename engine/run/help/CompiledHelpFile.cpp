#include "engine/run/help/CompiledHelpFile.h"

#include <fstream>
#include <optional>
#include <vector>

#include "engine/run/help/HelpFileNumbers.h"

namespace fendrake {

namespace fs = std::filesystem;

namespace {

// The container header: its signature and version, where the section
// holding the file's length is, where the directory is and how long, and,
// from version 3, where the content starts (before it, after the
// directory).
constexpr std::size_t kHeaderLength = 0x58;
constexpr std::size_t kLengthSectionAt = 0x38;
constexpr std::size_t kDirectoryAt = 0x48;
constexpr std::size_t kDirectoryLengthAt = 0x50;
constexpr std::size_t kContentAt = 0x58;
// Within the section that holds the file's length.
constexpr std::size_t kFileLengthAt = 0x08;
// The directory header: its length, the chunks' length, how many chunks
// there are. Every listing chunk is looked at: the help compiler does not
// always record which one comes first.
constexpr std::size_t kDirectoryHeaderLengthAt = 0x08;
constexpr std::size_t kChunkLengthAt = 0x10;
constexpr std::size_t kChunkCountAt = 0x2C;
constexpr std::size_t kDirectoryHeaderMinimum = 0x30;
// A listing chunk: its signature, the free space at its end, then (past
// the chunks before and after it) its entries. The free space ends
// with a table the help compiler fills from the end: the number of entries
// last, before it the position of every fifth entry.
constexpr std::size_t kFreeAt = 0x04;
constexpr std::size_t kEntriesAt = 0x14;
constexpr std::size_t kQuickEvery = 5;

std::optional<std::string> ReadAt(std::fstream& file, std::uint64_t at, std::size_t length) {
  std::string bytes(length, '\0');
  file.seekg(static_cast<std::streamoff>(at));
  if (!file.read(bytes.data(), static_cast<std::streamsize>(length))) return std::nullopt;
  return bytes;
}

bool WriteAt(std::fstream& file, std::uint64_t at, std::string_view bytes) {
  file.seekp(static_cast<std::streamoff>(at));
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.flush();
  return static_cast<bool>(file);
}

struct ListedEntry {
  std::size_t Start = 0;
  std::size_t End = 0;
  std::string Name;
};

// The entries of a listing chunk, or nothing when they run past its end.
std::optional<std::vector<ListedEntry>> Entries(std::string_view chunk, std::size_t used) {
  std::vector<ListedEntry> entries;
  for (std::size_t i = kEntriesAt; i < used;) {
    const auto nameLength = ReadEncodedInteger(chunk.substr(0, used), i);
    if (!nameLength || nameLength->Value > used) return std::nullopt;
    const std::size_t name = i + nameLength->Length;
    if (name + nameLength->Value > used) return std::nullopt;
    std::size_t at = name + nameLength->Value;
    for (int field = 0; field < 3; ++field) {
      const auto value = ReadEncodedInteger(chunk.substr(0, used), at);
      if (!value) return std::nullopt;
      at += value->Length;
    }
    entries.push_back({i, at, std::string(chunk.substr(name, nameLength->Value))});
    i = at;
  }
  return entries;
}

// The table at the free space's end as the help compiler writes it for
// these entries.
void PutQuickTable(std::string& chunk, const std::vector<std::size_t>& starts) {
  const std::size_t end = chunk.size();
  WriteLittleEndian(chunk, end - 2, starts.size(), 2);
  std::size_t slot = 0;
  for (std::size_t k = kQuickEvery - 1; k < starts.size(); k += kQuickEvery) {
    ++slot;
    WriteLittleEndian(chunk, end - 2 - 2 * slot, starts[k] - kEntriesAt, 2);
  }
}

std::vector<std::size_t> Starts(const std::vector<ListedEntry>& entries) {
  std::vector<std::size_t> starts;
  for (const ListedEntry& entry : entries) starts.push_back(entry.Start);
  return starts;
}

std::size_t QuickTableLength(std::size_t entries) { return 2 + 2 * (entries / kQuickEvery); }

bool Unexpected(std::string& why) {
  why = "its directory is not as expected";
  return false;
}

}  // namespace

bool CompiledHelpFile::StoreUncompressed(std::string_view name, std::string_view bytes, std::string& why) {
  changed_ = false;
  std::error_code error;
  const std::uint64_t size = fs::file_size(path_, error);
  std::fstream file(path_, std::ios::in | std::ios::out | std::ios::binary);
  if (error || !file) {
    why = "it could not be opened";
    return false;
  }
  const auto header = ReadAt(file, 0, kHeaderLength + 8);
  if (!header || header->compare(0, 4, "ITSF") != 0 || ReadLittleEndian(*header, 4, 4) < 2) {
    why = "it is not a compiled help file";
    return false;
  }
  const std::uint64_t directoryAt = ReadLittleEndian(*header, kDirectoryAt, 8);
  const std::uint64_t directoryLength = ReadLittleEndian(*header, kDirectoryLengthAt, 8);
  const std::uint64_t contentAt =
      ReadLittleEndian(*header, 4, 4) >= 3 ? ReadLittleEndian(*header, kContentAt, 8) : directoryAt + directoryLength;
  const std::uint64_t lengthAt = ReadLittleEndian(*header, kLengthSectionAt, 8) + kFileLengthAt;
  const auto storedLength = lengthAt + 8 <= size ? ReadAt(file, lengthAt, 8) : std::nullopt;
  const auto directoryHeader = directoryAt + kDirectoryHeaderMinimum <= size ? ReadAt(file, directoryAt, kDirectoryHeaderMinimum) : std::nullopt;
  if (!storedLength || !directoryHeader || directoryHeader->compare(0, 4, "ITSP") != 0 || contentAt > size) {
    why = "its header is not as expected";
    return false;
  }
  const std::uint64_t chunkLength = ReadLittleEndian(*directoryHeader, kChunkLengthAt, 4);
  const std::uint64_t chunksAt = directoryAt + ReadLittleEndian(*directoryHeader, kDirectoryHeaderLengthAt, 4);
  const std::uint64_t chunkCount = ReadLittleEndian(*directoryHeader, kChunkCountAt, 4);
  if (chunkLength < 0x100 || chunkLength > 0x10000 || chunksAt + chunkCount * chunkLength > size) {
    why = "its directory is not as expected";
    return false;
  }
  for (std::uint64_t listing = 0; listing < chunkCount; ++listing) {
    const std::uint64_t chunkAt = chunksAt + listing * chunkLength;
    const auto chunk = ReadAt(file, chunkAt, chunkLength);
    if (!chunk) return Unexpected(why);
    if (chunk->compare(0, 4, "PMGL") != 0) continue;
    const std::uint64_t free = ReadLittleEndian(*chunk, kFreeAt, 4);
    if (free > chunkLength - kEntriesAt) return Unexpected(why);
    const std::size_t used = chunkLength - free;
    const auto entries = Entries(*chunk, used);
    if (!entries) return Unexpected(why);
    // A table that does not read back as the help compiler writes it tells
    // of a layout this file does not know: the chunk is left alone.
    std::string check = *chunk;
    PutQuickTable(check, Starts(*entries));
    if (check != *chunk) return Unexpected(why);
    for (std::size_t k = 0; k < entries->size(); ++k) {
      if ((*entries)[k].Name != name) continue;
      const ListedEntry& entry = (*entries)[k];
      const std::string replacement = EncodeInteger(name.size()) + std::string(name) + EncodeInteger(0) +
                                      EncodeInteger(size - contentAt) + EncodeInteger(bytes.size());
      const std::size_t newUsed = used - (entry.End - entry.Start) + replacement.size();
      if (newUsed + QuickTableLength(entries->size()) > chunkLength) {
        why = "its directory has no room for the entry";
        return false;
      }
      std::string changed = chunk->substr(0, entry.Start) + replacement + chunk->substr(entry.End, used - entry.End);
      changed.resize(chunkLength, '\0');
      WriteLittleEndian(changed, kFreeAt, chunkLength - newUsed, 4);
      const auto moved = Entries(changed, newUsed);
      if (!moved || moved->size() != entries->size()) return Unexpected(why);
      PutQuickTable(changed, Starts(*moved));
      std::string newLength(8, '\0');
      WriteLittleEndian(newLength, 0, size + bytes.size(), 8);
      savedChunk_ = *chunk;
      savedChunkAt_ = chunkAt;
      savedLength_ = *storedLength;
      savedLengthAt_ = lengthAt;
      savedSize_ = size;
      changed_ = true;
      // The content first: a file cut short after it still reads as it was.
      if (!WriteAt(file, size, bytes) || !WriteAt(file, chunkAt, changed) || !WriteAt(file, lengthAt, newLength)) {
        file.close();
        Restore();
        why = "it could not be written";
        return false;
      }
      return true;
    }
  }
  why = "its directory does not list the file";
  return false;
}

bool CompiledHelpFile::Restore() {
  if (!changed_) return true;
  changed_ = false;
  std::fstream file(path_, std::ios::in | std::ios::out | std::ios::binary);
  const bool written = file && WriteAt(file, savedLengthAt_, savedLength_) && WriteAt(file, savedChunkAt_, savedChunk_);
  file.close();
  std::error_code error;
  fs::resize_file(path_, savedSize_, error);
  return written && !error;
}

}  // namespace fendrake

#pragma once
// File-system access goes through these functions: they map the
// specification's "\" separators to "/" so that path texts built the
// Windows way still reach the right file.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/FileReplacement.h"
#include "platform/Text.h"

namespace platform {

// Path text -> file-system path ("\" becomes "/"), by the bytes the name
// has (NameBytes.h).
std::filesystem::path MapPath(TextView path);
// File-system path -> path text that keeps every byte of the name.
Text PathText(const std::filesystem::path& path);
// The text after the last path separator of either kind ("\\" or "/").
Text LastPathPart(const Text& path);
// MapPath, and when that names nothing, each component looked up without
// regard to ASCII case (the installation's names are spelt several ways).
// A path that still names nothing comes back as MapPath gives it.
std::filesystem::path ResolvePath(TextView path);

// Reads a whole file as bytes; nullopt when it cannot be read, is not a
// regular file (RegularFile) or holds more than maxBytes.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path,
                                         std::uintmax_t maxBytes = UINTMAX_MAX);
// Reads a text file through the text policy (BOM, UTF-8, Windows-1252).
std::optional<Text> ReadTextFile(const std::filesystem::path& path);
// Writes text as UTF-8 (no BOM). Returns false on failure. Every writer
// here replaces the file (FileReplacement): a link in its place is
// replaced, not followed, and a failed write leaves the file as it was.
bool WriteTextFileUtf8(const std::filesystem::path& path, TextView text);
// A text together with its UTF-8, encoded once for many files.
struct EncodedText {
  TextView Text;
  std::string_view Utf8;
};
// The same for a text given as pieces in order, which are never joined as
// text first. A piece that is the very text of `encoded` (the same
// characters in memory, not an equal text) is written from its UTF-8.
bool WriteTextFileUtf8(const std::filesystem::path& path, const std::vector<TextView>& pieces,
                       const EncodedText* encoded = nullptr);
// Hands the pieces in order to out as that writes them: a piece that is the
// very text of `encoded` as its UTF-8 (out.WriteBytes), any other as text
// (out.Write).
template <class Out>
void WritePieces(Out& out, const std::vector<TextView>& pieces, const EncodedText* encoded) {
  const TextView known = encoded ? encoded->Text : TextView();
  for (TextView piece : pieces) {
    if (!known.empty() && piece.data() == known.data() && piece.size() == known.size()) {
      out.WriteBytes(encoded->Utf8);
    } else {
      out.Write(piece);
    }
  }
}
bool WriteFileBytes(const std::filesystem::path& path, std::string_view bytes);
// The same, with the system's reason when the file could not be written
// (a full disk, a file larger than the file-size limit); empty when written.
std::error_code WriteFileBytesWithReason(const std::filesystem::path& path, std::string_view bytes);

// Writes a text file as UTF-8 (no BOM) while the text is given, holding a
// bounded stretch of bytes at a time: a page of many megabytes is never
// held whole as bytes.
class Utf8FileWriter {
 public:
  explicit Utf8FileWriter(const std::filesystem::path& path);
  void Write(TextView text);
  // Bytes already encoded (EncodedText's), written as they are.
  void WriteBytes(std::string_view bytes);
  // Writes what is left and closes the file; false when it could not be
  // opened or written.
  bool Close();
  // Why it could not be (empty when it could).
  std::error_code Error() const;

 private:
  void Flush();
  FileReplacement out_;
  std::string buffer_;
};

}  // namespace platform

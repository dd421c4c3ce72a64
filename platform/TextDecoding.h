#pragma once
// How a file's bytes become text, decided once for the whole file and then
// decoded into a buffer the caller has prepared (a caller that reserves room
// for a prefix and for what it adds later decodes into its final buffer
// instead of copying a decoded text into it); and one UTF-8 sequence at a
// time, for a writer that passes bytes on as they are.
//
// The rule, the same for every reader of text files:
// - A byte-order mark decides (UTF-8, UTF-16LE, UTF-16BE).
// - Without one, UTF-16 is told by its zero bytes: in the first kilobytes of
//   a text of mostly Latin characters every other byte is zero. A file whose
//   first kilobytes hold few zeros (a long CJK comment) is UTF-16 all the
//   same when it is no valid UTF-8 but valid UTF-16 and its zero bytes, at
//   least 16 in the whole file, lie at that order's high bytes.
// - Otherwise the file is UTF-8 unless its bytes that are no valid UTF-8
//   are more than the valid UTF-8 characters beyond ASCII it holds (a stray
//   bad byte in a UTF-8 script becomes U+FFFD, and the rest stays UTF-8);
//   then Windows-1252, which every byte is (a legacy script whose é is the
//   byte E9).
// - A file whose first kilobytes are full of control bytes (NUL above all)
//   that no text holds is no text: readers refuse it with a log line.
// What was replaced, guessed or refused is reported for the caller to log.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/Text.h"

namespace platform {

struct TextDecoding {
  enum class Form : uint8_t { Utf8, Utf16LE, Utf16BE, Windows1252 };
  static constexpr size_t kNone = static_cast<size_t>(-1);

  Form form = Form::Utf8;
  size_t markLength = 0;  // bytes of the byte-order mark (0: none)
  bool notText = false;
  // Bytes (UTF-8) or two-byte units (UTF-16) that are no character of the
  // form, each read as U+FFFD.
  size_t replaced = 0;
  // The first of them, or with Windows-1252 the first byte that is no valid
  // UTF-8: its offset in the file and its line (1-based).
  size_t firstBad = kNone;
  size_t firstBadLine = 0;
  // The valid UTF-8 characters beyond ASCII the bytes hold (also when they
  // were read as Windows-1252), and with Windows-1252 the bytes that are
  // not valid UTF-8.
  size_t utf8Characters = 0;
  size_t notUtf8 = 0;
  // UTF-16 without a mark told by the zero bytes of the whole file, not of
  // its first kilobytes.
  bool zerosBeyondSample = false;
};

// The rule above, over all of bytes (linear; nothing is decoded yet).
TextDecoding DecideTextDecoding(std::string_view bytes);

// Bytes without a byte-order mark whose zero bytes tell UTF-16 (the one
// part of the rule that an XML parser, deciding the rest by the document's
// own declaration, is told).
bool IsUnmarkedUtf16(std::string_view bytes, bool& bigEndian);

// bytes decoded as decided, appended to out, which keeps what it holds.
void AppendDecodedBytes(Text& out, std::string_view bytes, const TextDecoding& decoding);
// The same, deciding first (DecodeBytes, Text.h, into a buffer of the caller).
void AppendDecodedBytes(Text& out, std::string_view bytes);

// The log line for a file read as decided: what was guessed or replaced,
// with where, at level 0 (text may have been lost or changed, or the file
// is no text). Empty for a file read plainly: by its byte-order mark, or as
// valid UTF-8.
struct DecodingNotice {
  Text line;
  int32_t level = 0;
};
DecodingNotice NoticeOfDecoding(const TextDecoding& decoding, TextView fileName);

// Why a file that is no text is not read: "The file could not be read as
// text: ..." (a sentence without its full stop).
Text NotTextReason();

// A whole file's text by the rule, or nothing when its bytes are no text;
// notice gets what to log about it, and decided (when given) how it was read.
std::optional<Text> DecodeFileText(std::string_view bytes, TextView fileName, DecodingNotice& notice,
                                   TextDecoding* decided = nullptr);

// The pieces of the rule, for the decoders in Text.cpp and their tests.
void AppendFromUtf8(Text& out, std::string_view bytes);
void AppendFromUtf16(Text& out, std::string_view bytes, bool bigEndian);
void AppendFromWindows1252(Text& out, std::string_view bytes);

// The UTF-8 sequence at bytes[at]: its length, with its character in out;
// 0 when it is not a valid one (overlong, surrogate, truncated, out of
// range), which FromUtf8 reads as U+FFFD for the first byte alone.
size_t DecodeUtf8Char(std::string_view bytes, size_t at, char32_t& out);

}  // namespace platform

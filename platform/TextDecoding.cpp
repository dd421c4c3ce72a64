#include "platform/TextDecoding.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

using Form = TextDecoding::Form;
constexpr size_t kNone = TextDecoding::kNone;

// The first kilobytes tell UTF-16 without a mark, and a file that is no text.
constexpr size_t kSampleBytes = 8192;
constexpr char kNotText[] =
    "could not be read as text: its first kilobytes are full of control bytes, such as NUL, that no text holds";

// Control characters that text holds: tab, line feed, vertical tab, form
// feed, carriage return. Every other one below the blank is a sign of a
// file that is no text.
bool IsForeignControl(char32_t c) { return c < 0x20 && (c < 0x09 || c > 0x0D); }

char32_t UnitAt(std::string_view bytes, size_t at, bool bigEndian) {
  const auto a = static_cast<unsigned char>(bytes[at]);
  const auto b = static_cast<unsigned char>(bytes[at + 1]);
  return bigEndian ? static_cast<char32_t>((a << 8) | b) : static_cast<char32_t>((b << 8) | a);
}

struct Tally {
  size_t characters = 0;  // valid characters beyond ASCII (UTF-8 only)
  size_t bad = 0;
  size_t first = kNone;

  void Bad(size_t at) {
    if (bad++ == 0) first = at;
  }
};

// One pass over the bytes as UTF-8, ASCII eight bytes at a time.
Tally TallyUtf8(std::string_view bytes) {
  Tally tally;
  const size_t n = bytes.size();
  for (size_t i = 0; i < n;) {
    for (uint64_t word; i + 8 <= n; i += 8) {
      std::memcpy(&word, bytes.data() + i, 8);
      if ((word & 0x8080808080808080ULL) != 0) break;
    }
    if (i >= n) break;
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t c;
    const size_t length = DecodeUtf8Char(bytes, i, c);
    if (length == 0) {
      tally.Bad(i);
      ++i;
    } else {
      ++tally.characters;
      i += length;
    }
  }
  return tally;
}

// The units that AppendFromUtf16 reads as U+FFFD: a surrogate without its
// partner, and an odd last byte. Offsets count from the start of bytes.
Tally TallyUtf16(std::string_view bytes, bool bigEndian) {
  Tally tally;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const char32_t u = UnitAt(bytes, i, bigEndian);
    if (u < 0xD800 || u > 0xDFFF) continue;
    if (u <= 0xDBFF && i + 3 < bytes.size()) {
      const char32_t low = UnitAt(bytes, i + 2, bigEndian);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        i += 2;
        continue;
      }
    }
    tally.Bad(i);
  }
  if (bytes.size() % 2 != 0) tally.Bad(bytes.size() - 1);
  return tally;
}

// The zero bytes at even and at odd offsets.
struct Zeros {
  size_t units = 0;
  size_t even = 0;
  size_t odd = 0;
};

Zeros CountZeros(std::string_view bytes) {
  Zeros zeros;
  zeros.units = bytes.size() / 2;
  for (size_t i = 0; i < zeros.units * 2; i += 2) {
    zeros.even += bytes[i] == '\0';
    zeros.odd += bytes[i + 1] == '\0';
  }
  return zeros;
}

// The byte order whose high bytes hold the zeros: at least least of them,
// and hardly any at the low bytes. Bytes with zeros everywhere are no
// UTF-16 (and likely no text).
std::optional<Form> Utf16OrderOfZeros(const Zeros& zeros, size_t least) {
  const auto tells = [least](size_t highZeros, size_t lowZeros) {
    return highZeros > 0 && highZeros >= least && lowZeros * 8 <= highZeros;
  };
  if (tells(zeros.odd, zeros.even)) return Form::Utf16LE;
  if (tells(zeros.even, zeros.odd)) return Form::Utf16BE;
  return std::nullopt;
}

// UTF-16 by the zero bytes of the first kilobytes: at least a quarter of
// the units of a text of mostly Latin characters have a zero high byte.
std::optional<Form> Utf16ByZeros(std::string_view sample) {
  const Zeros zeros = CountZeros(sample);
  return Utf16OrderOfZeros(zeros, (zeros.units + 3) / 4);
}

// A file whose first kilobytes are CJK text (a long comment) shows few zero
// bytes there. Its ASCII characters further on (the SQL) still put theirs
// at the high bytes alone; with that, bytes that are no valid UTF-8 but
// valid UTF-16 of that order are UTF-16. No UTF-8 text holds so many NULs.
constexpr size_t kLeastZerosOfWholeFile = 16;

std::optional<Form> Utf16ByZerosOfWholeFile(std::string_view text, const Tally& utf8) {
  if (utf8.bad == 0) return std::nullopt;
  const auto form = Utf16OrderOfZeros(CountZeros(text), kLeastZerosOfWholeFile);
  if (!form || TallyUtf16(text, *form == Form::Utf16BE).bad > 0) return std::nullopt;
  return form;
}

// More than one character in 32 a control character that no text holds.
bool HoldsNoText(std::string_view sample, Form form) {
  size_t characters = 0;
  size_t foreign = 0;
  if (form == Form::Utf16LE || form == Form::Utf16BE) {
    for (size_t i = 0; i + 1 < sample.size(); i += 2, ++characters) {
      foreign += IsForeignControl(UnitAt(sample, i, form == Form::Utf16BE));
    }
  } else {
    characters = sample.size();
    for (char c : sample) foreign += IsForeignControl(static_cast<unsigned char>(c));
  }
  return foreign * 32 > characters;
}

// The 1-based line of the byte at offset: the line ends before it (a line
// feed, or a carriage return that no line feed follows), in the form's units.
size_t LineAt(std::string_view bytes, size_t offset, const TextDecoding& decoding) {
  const bool utf16 = decoding.form == Form::Utf16LE || decoding.form == Form::Utf16BE;
  const size_t step = utf16 ? 2 : 1;
  const auto at = [&](size_t i) {
    return utf16 ? UnitAt(bytes, i, decoding.form == Form::Utf16BE) : static_cast<unsigned char>(bytes[i]);
  };
  size_t line = 1;
  for (size_t i = decoding.markLength; i + step <= bytes.size() && i < offset; i += step) {
    const char32_t c = at(i);
    const bool crAlone = c == U'\r' && (i + 2 * step > bytes.size() || at(i + step) != U'\n');
    line += c == U'\n' || crAlone;
  }
  return line;
}

Form MarkedForm(std::string_view bytes, size_t& markLength) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    markLength = 3;
    return Form::Utf8;
  }
  if (bytes.substr(0, 2) == "\xFF\xFE") {
    markLength = 2;
    return Form::Utf16LE;
  }
  if (bytes.substr(0, 2) == "\xFE\xFF") {
    markLength = 2;
    return Form::Utf16BE;
  }
  markLength = 0;
  return Form::Utf8;
}

const char* FormName(Form form) {
  switch (form) {
    case Form::Utf16LE: return "UTF-16LE";
    case Form::Utf16BE: return "UTF-16BE";
    case Form::Windows1252: return "Windows-1252";
    default: return "UTF-8";
  }
}

// "1 byte is", "3 bytes are".
Text Counted(size_t count, const char* one, const char* many) {
  return ToText(static_cast<long long>(count)) + T(count == 1 ? one : many);
}

Text Where(const TextDecoding& decoding) {
  return T("byte offset ") + ToText(static_cast<long long>(decoding.firstBad)) + T(", line ") +
         ToText(static_cast<long long>(decoding.firstBadLine));
}

bool IsUtf16(Form form) { return form == Form::Utf16LE || form == Form::Utf16BE; }

}  // namespace

TextDecoding DecideTextDecoding(std::string_view bytes) {
  TextDecoding decoding;
  decoding.form = MarkedForm(bytes, decoding.markLength);
  const std::string_view text = bytes.substr(decoding.markLength);
  const std::string_view sample = text.substr(0, kSampleBytes);
  const bool marked = decoding.markLength > 0;
  if (!marked) {
    if (const auto utf16 = Utf16ByZeros(sample)) decoding.form = *utf16;
  }
  Tally tally;
  if (!IsUtf16(decoding.form)) {
    tally = TallyUtf8(text);
    if (const auto utf16 = marked ? std::nullopt : Utf16ByZerosOfWholeFile(text, tally)) {
      decoding.form = *utf16;
      decoding.zerosBeyondSample = true;
    }
  }
  decoding.notText = HoldsNoText(sample, decoding.form);
  if (IsUtf16(decoding.form)) {
    tally = TallyUtf16(text, decoding.form == Form::Utf16BE);
    decoding.replaced = tally.bad;
  } else {
    decoding.utf8Characters = tally.characters;
    // A valid UTF-8 sequence beyond ASCII hardly ever comes about by chance
    // in a legacy text (it takes a capital letter with an accent and then a
    // symbol such as a quote mark): a file of as many of them as bad bytes
    // is UTF-8 with stray bytes. Only more bad bytes make Windows-1252.
    if (!marked && tally.bad > tally.characters) {
      decoding.form = Form::Windows1252;
      decoding.notUtf8 = tally.bad;
    } else {
      decoding.replaced = tally.bad;
    }
  }
  if (tally.bad > 0) {
    decoding.firstBad = decoding.markLength + tally.first;
    decoding.firstBadLine = LineAt(bytes, decoding.firstBad, decoding);
  }
  return decoding;
}

bool IsUnmarkedUtf16(std::string_view bytes, bool& bigEndian) {
  size_t markLength = 0;
  MarkedForm(bytes, markLength);
  if (markLength > 0) return false;
  const TextDecoding decoding = DecideTextDecoding(bytes);
  bigEndian = decoding.form == Form::Utf16BE;
  return IsUtf16(decoding.form);
}

void AppendDecodedBytes(Text& out, std::string_view bytes, const TextDecoding& decoding) {
  const std::string_view text = bytes.substr(std::min(decoding.markLength, bytes.size()));
  switch (decoding.form) {
    case Form::Utf16LE: AppendFromUtf16(out, text, false); break;
    case Form::Utf16BE: AppendFromUtf16(out, text, true); break;
    case Form::Windows1252: AppendFromWindows1252(out, text); break;
    default: AppendFromUtf8(out, text); break;
  }
}

void AppendDecodedBytes(Text& out, std::string_view bytes) {
  AppendDecodedBytes(out, bytes, DecideTextDecoding(bytes));
}

Text DecodeBytes(std::string_view bytes) {
  Text out;
  out.reserve(bytes.size());
  AppendDecodedBytes(out, bytes);
  return out;
}

// Every line is of level 0: a file read as anything but UTF-8 (a mark, or
// clean UTF-8 without one) may not show what its author wrote, and a wrong
// guess loses its objects.
DecodingNotice NoticeOfDecoding(const TextDecoding& decoding, TextView fileName) {
  DecodingNotice notice;
  const Text file = T("The file [") + Text(fileName) + T("] ");
  if (decoding.notText) {
    notice.line = file + T(kNotText) + T(".");
    return notice;
  }
  const bool utf16 = IsUtf16(decoding.form);
  const bool guessed = utf16 && decoding.markLength == 0;
  const Text read = file + (guessed ? T("has no byte-order mark and ") : Text()) + T("was read as ") +
                    T(FormName(decoding.form));
  if (decoding.replaced > 0) {
    notice.line = read + T(", but ") +
                  Counted(decoding.replaced, utf16 ? " unit in it is" : " byte in it is",
                          utf16 ? " units in it are" : " bytes in it are") +
                  T(" not valid ") + T(FormName(decoding.form)) + T(" and became U+FFFD (the first at ") +
                  Where(decoding) + T(").");
  } else if (guessed) {
    notice.line = read + (decoding.zerosBeyondSample
                              ? T(": it is not valid UTF-8, and its zero bytes are those of ") +
                                    T(FormName(decoding.form)) + T(".")
                              : T(" by the zero bytes in its first kilobytes."));
  } else if (decoding.form == Form::Windows1252) {
    const Text why = Counted(decoding.notUtf8, " byte is", " bytes are") + T(" not valid UTF-8 (the first at ") +
                     Where(decoding) + T(")");
    // UTF-8 characters among them come out as two or three characters each.
    notice.line = read + T(": ") + why +
                  (decoding.utf8Characters == 0
                       ? T(".")
                       : T(", more than the ") +
                             Counted(decoding.utf8Characters, " valid UTF-8 character", " valid UTF-8 characters") +
                             T(" beyond ASCII in it."));
  }
  return notice;
}

Text NotTextReason() { return T("The file ") + T(kNotText); }

std::optional<Text> DecodeFileText(std::string_view bytes, TextView fileName, DecodingNotice& notice,
                                   TextDecoding* decided) {
  const TextDecoding decoding = DecideTextDecoding(bytes);
  if (decided) *decided = decoding;
  notice = NoticeOfDecoding(decoding, fileName);
  if (decoding.notText) return std::nullopt;
  Text text;
  text.reserve(bytes.size());
  AppendDecodedBytes(text, bytes, decoding);
  return text;
}

}  // namespace platform

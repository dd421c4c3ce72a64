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

// UTF-16 by its zero bytes: most units of a text of Latin characters have a
// zero high byte (at odd offsets for little-endian), hardly any a zero low
// byte. Bytes with zeros everywhere are no UTF-16 (and likely no text).
std::optional<Form> Utf16ByZeros(std::string_view sample) {
  const size_t units = sample.size() / 2;
  size_t evenZeros = 0;
  size_t oddZeros = 0;
  for (size_t i = 0; i < units * 2; i += 2) {
    evenZeros += sample[i] == '\0';
    oddZeros += sample[i + 1] == '\0';
  }
  const auto tells = [units](size_t highZeros, size_t lowZeros) {
    return highZeros > 0 && highZeros * 4 >= units && lowZeros * 8 <= highZeros;
  };
  if (tells(oddZeros, evenZeros)) return Form::Utf16LE;
  if (tells(evenZeros, oddZeros)) return Form::Utf16BE;
  return std::nullopt;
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

}  // namespace

TextDecoding DecideTextDecoding(std::string_view bytes) {
  TextDecoding decoding;
  decoding.form = MarkedForm(bytes, decoding.markLength);
  const std::string_view text = bytes.substr(decoding.markLength);
  const std::string_view sample = text.substr(0, kSampleBytes);
  if (decoding.markLength == 0) {
    if (const auto utf16 = Utf16ByZeros(sample)) decoding.form = *utf16;
  }
  decoding.notText = HoldsNoText(sample, decoding.form);
  Tally tally;
  if (decoding.form == Form::Utf16LE || decoding.form == Form::Utf16BE) {
    tally = TallyUtf16(text, decoding.form == Form::Utf16BE);
    decoding.replaced = tally.bad;
  } else {
    tally = TallyUtf8(text);
    decoding.utf8Characters = tally.characters;
    // A stray bad byte among UTF-8 characters is replaced; a file that
    // holds more bytes that are no UTF-8 than UTF-8 characters is Windows-1252.
    if (decoding.markLength == 0 && tally.bad > 0 && tally.bad >= tally.characters) {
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
  const auto form = Utf16ByZeros(bytes.substr(0, kSampleBytes));
  bigEndian = form == Form::Utf16BE;
  return form.has_value();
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

DecodingNotice NoticeOfDecoding(const TextDecoding& decoding, TextView fileName) {
  DecodingNotice notice;
  const Text file = T("The file [") + Text(fileName) + T("] ");
  if (decoding.notText) {
    notice.line = file + T(kNotText) + T(".");
    return notice;
  }
  const bool utf16 = decoding.form == Form::Utf16LE || decoding.form == Form::Utf16BE;
  const bool guessed = utf16 && decoding.markLength == 0;
  const Text read = file + (guessed ? T("has no byte-order mark and ") : Text()) + T("was read as ") +
                    T(FormName(decoding.form));
  if (decoding.replaced > 0) {
    notice.line = read + T(", but ") +
                  Counted(decoding.replaced, utf16 ? " unit in it is" : " byte in it is",
                          utf16 ? " units in it are" : " bytes in it are") +
                  T(" not valid ") + T(FormName(decoding.form)) + T(" and became U+FFFD (the first at ") +
                  Where(decoding) + T(").");
    notice.level = 0;
  } else if (guessed) {
    notice.line = read + T(" by the zero bytes in its first kilobytes.");
    notice.level = 1;
  } else if (decoding.form == Form::Windows1252) {
    const Text why = Counted(decoding.notUtf8, " byte is", " bytes are") + T(" not valid UTF-8 (the first at ") +
                     Where(decoding) + T(")");
    if (decoding.utf8Characters == 0) {
      notice.line = read + T(": ") + why + T(".");
      notice.level = 1;
    } else {
      // UTF-8 characters among them come out as two or three characters each.
      notice.line = read + T(": ") + why + T(", not fewer than the ") +
                    Counted(decoding.utf8Characters, " valid UTF-8 character", " valid UTF-8 characters") +
                    T(" beyond ASCII in it.");
      notice.level = 0;
    }
  }
  return notice;
}

Text NotTextReason() { return T("The file ") + T(kNotText); }

std::optional<Text> DecodeFileText(std::string_view bytes, TextView fileName, DecodingNotice& notice) {
  const TextDecoding decoding = DecideTextDecoding(bytes);
  notice = NoticeOfDecoding(decoding, fileName);
  if (decoding.notText) return std::nullopt;
  Text text;
  text.reserve(bytes.size());
  AppendDecodedBytes(text, bytes, decoding);
  return text;
}

}  // namespace platform

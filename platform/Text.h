#pragma once
// Text as the engine and formatter see it: one unit per character, so
// 1-based positions and single-character placeholders carry over literally.
// Conversions happen only at the edges (files, XML, Qt, logs).
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using Text = std::u32string;
using TextView = std::u32string_view;

// Code points U+E000 + n stand for the masking placeholders ("code n").
inline constexpr char32_t kPlaceholderBase = 0xE000;
constexpr char32_t Placeholder(unsigned n) { return kPlaceholderBase + n; }

// UTF-8 <-> Text. Invalid UTF-8 sequences decode to U+FFFD.
std::string ToUtf8(TextView text);
void AppendUtf8(std::string& out, TextView text);
Text FromUtf8(std::string_view bytes);
bool IsValidUtf8(std::string_view bytes);

// Windows-1252. The five unassigned bytes map to U+0081, U+008D, ... so
// every byte round-trips. ToWindows1252 reports failure for a character the
// code page does not hold.
Text FromWindows1252(std::string_view bytes);
bool ToWindows1252(TextView text, std::string& out);
// Byte value of a character in Windows-1252, or -1 when it has none.
int Windows1252Byte(char32_t c);
// The character a Windows-1252 byte stands for.
char32_t Windows1252Char(unsigned char byte);

// UTF-16 (little or big endian), no BOM expected in the input.
Text FromUtf16(std::string_view bytes, bool bigEndian);

// Decodes a file's bytes by the rule of TextDecoding.h: a byte-order mark
// decides; UTF-16 without one is told by its zero bytes; otherwise UTF-8
// (a stray bad byte read as U+FFFD) unless more of the bytes are no UTF-8
// than are, which makes Windows-1252. Readers of input files decide with
// DecideTextDecoding, to log what was guessed or replaced.
Text DecodeBytes(std::string_view bytes);

// Short-hand for literals in code and tests: ASCII/UTF-8 to Text.
inline Text T(std::string_view utf8) { return FromUtf8(utf8); }

// ASCII-only case folding: every character above U+007F stays itself, so
// placeholders and non-ASCII letters survive.
// Inline: the scanners fold a character at a time.
inline char32_t AsciiLower(char32_t c) { return (c >= U'A' && c <= U'Z') ? c + 32 : c; }
inline char32_t AsciiUpper(char32_t c) { return (c >= U'a' && c <= U'z') ? c - 32 : c; }
// The same for one byte of UTF-8 text.
inline char AsciiLowerByte(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
Text LowerAscii(TextView text);
Text UpperAscii(TextView text);
bool EqualsNoCase(TextView a, TextView b);
// <0, 0, >0 like strcmp, ASCII case-insensitive.
int CompareNoCase(TextView a, TextView b);
// The same two for UTF-8 bytes: they give what the two above give for the
// decoded texts (letter case is folded in ASCII bytes alone, which no
// longer character's bytes hold, and the bytes' order is the characters').
bool EqualsNoCaseUtf8(std::string_view a, std::string_view b);
int CompareNoCaseUtf8(std::string_view a, std::string_view b);

// "Trim" means the space character only.
Text TrimBlanks(TextView text);
// Whether TrimBlanks would give the text back unchanged.
inline bool IsTrimmed(TextView text) { return text.empty() || (text.front() != U' ' && text.back() != U' '); }
// text += " " + addition with the blanks at both ends trimmed, in place:
// a value built from thousands of entries appends in linear time.
void AppendTrimmed(Text& text, TextView addition);
// text += separator + addition, the separator only after a non-empty text;
// in place, so a list built from thousands of entries grows in linear time.
void AppendSeparated(Text& text, TextView separator, TextView addition);
Text TrimLeftBlanks(TextView text);
Text TrimRightBlanks(TextView text);

// Decimal text of a number (no locale).
Text ToText(long long value);

// Exact, case-sensitive search and replace of every occurrence.
Text ReplaceAll(TextView text, TextView what, TextView with);
std::vector<Text> Split(TextView text, TextView delimiter);

}  // namespace platform

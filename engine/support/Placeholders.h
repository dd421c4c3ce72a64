#pragma once
// The single-character placeholders that stand for quote characters,
// comment markers, letters and generated markup inside masked text. Each is
// named after its code n and is the Private Use Area character U+E000 + n,
// so no character of real source text can be taken for one. The scanners
// treat them as ordinary non-word characters.
#include "platform/Text.h"

namespace fendrake {

using platform::Placeholder;

// Markers of coloured source: start and end of a comment, section and
// colour markers.
inline constexpr char32_t kCode1 = Placeholder(1);  // comment start
inline constexpr char32_t kCode2 = Placeholder(2);  // comment end
inline constexpr char32_t kCode3 = Placeholder(3);
inline constexpr char32_t kCode4 = Placeholder(4);
inline constexpr char32_t kCode21 = Placeholder(21);
inline constexpr char32_t kCode22 = Placeholder(22);
inline constexpr char32_t kCode210 = Placeholder(210);
inline constexpr char32_t kCode211 = Placeholder(211);
inline constexpr char32_t kCode212 = Placeholder(212);

// Put by the dynamic SQL reader in front of a value that only the run of
// the code computes (a function called or a column read while the text is
// built), so that no name made with it is recorded.
inline constexpr char32_t kCode23 = Placeholder(23);

// Masks of SQL punctuation.
inline constexpr char32_t kCode5 = Placeholder(5);    // "'"
inline constexpr char32_t kCode6 = Placeholder(6);    // the double quote
inline constexpr char32_t kCode7 = Placeholder(7);    // "*" of "/*" and "*/"
inline constexpr char32_t kCode8 = Placeholder(8);    // "-" of "--" (always in pairs)
inline constexpr char32_t kCode19 = Placeholder(19);  // "["

// Markers of help-text blocks and the line break inside help text.
inline constexpr char32_t kCode170 = Placeholder(170);
inline constexpr char32_t kCode171 = Placeholder(171);
inline constexpr char32_t kCode180 = Placeholder(180);

// Masks of the first letter of keywords inside string literals. Codes 181,
// 182 and 183 also follow a backslash as masks of script escapes.
inline constexpr char32_t kCode181 = Placeholder(181);  // "C"; "\" + code 181: backslash, double quote
inline constexpr char32_t kCode182 = Placeholder(182);  // "S"; "\" + code 182: two backslashes
inline constexpr char32_t kCode183 = Placeholder(183);  // "c"; "\" + code 183: backslash, "'"
inline constexpr char32_t kCode184 = Placeholder(184);  // "s"
inline constexpr char32_t kCode185 = Placeholder(185);  // "U"
inline constexpr char32_t kCode186 = Placeholder(186);  // "D"
inline constexpr char32_t kCode187 = Placeholder(187);  // "u"
inline constexpr char32_t kCode188 = Placeholder(188);  // "d"
inline constexpr char32_t kCode189 = Placeholder(189);  // "I"
inline constexpr char32_t kCode190 = Placeholder(190);  // "i"
inline constexpr char32_t kCode191 = Placeholder(191);  // "G"
inline constexpr char32_t kCode192 = Placeholder(192);  // "g"
inline constexpr char32_t kCode193 = Placeholder(193);  // "R"
inline constexpr char32_t kCode194 = Placeholder(194);  // "r"
inline constexpr char32_t kCode195 = Placeholder(195);  // "E"
inline constexpr char32_t kCode196 = Placeholder(196);  // "e"
inline constexpr char32_t kCode197 = Placeholder(197);  // "B"
inline constexpr char32_t kCode198 = Placeholder(198);  // "b"
inline constexpr char32_t kCode199 = Placeholder(199);  // "L"
inline constexpr char32_t kCode200 = Placeholder(200);  // "l"
inline constexpr char32_t kCode201 = Placeholder(201);  // "A"
inline constexpr char32_t kCode202 = Placeholder(202);  // "a"

// The comma of a decimal precision such as (10,2) while a column list is
// cut into items; a code of its own, so no masked letter is taken for it.
inline constexpr char32_t kPrecisionComma = Placeholder(220);

// A line break inside a string literal of code that was put on one line,
// while the dynamic SQL reader rebuilds a text that creates an object from
// it; the rebuilt text has a line feed in its place, so no text keeps it.
inline constexpr char32_t kLiteralLineBreak = Placeholder(221);

// Where decoded dynamic SQL was joined with a value that may be a line
// break (CHAR(10), CHAR(13), a variable or a call whose value only the run
// knows): a line comment of that SQL may end there. The decoding resolves
// it, so no text keeps it.
inline constexpr char32_t kOpenJoin = Placeholder(222);

// Around the SQL that the dynamic SQL reader splices in for the EXEC of an
// INSERT ... EXEC: the rows its statements return go into the INSERT's
// table, not to the caller.
inline constexpr char32_t kRowsIntoTableStart = Placeholder(223);
inline constexpr char32_t kRowsIntoTableEnd = Placeholder(224);

}  // namespace fendrake

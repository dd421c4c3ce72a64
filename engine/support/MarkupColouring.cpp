/*
 * Colours markup, comments, server directives and style sheets by wrapping pieces of the text in
 * generated FONT tags. Except for directives, the work goes in two stages: single marker
 * characters are first put around each piece, and only at the end are they exchanged for tags, so
 * that the patterns in between do not meet the tags' own names and attributes. Markup takes the
 * longest path, through tags, attributes and CDATA sections, and each of these steps relies on the
 * markers left by the one before.
 */
#include "engine/support/MarkupColouring.h"

#include <array>
#include <utility>

#include "engine/support/ForwardSearch.h"
#include "engine/support/MarkupAttributes.h"
#include "engine/support/StepGuard.h"
#include "engine/support/TextBlockMarkers.h"
#include "platform/RegExp.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

namespace {

// Strings rather than bare marker codes, because a character code plus a literal such as U"$1"
// would be pointer arithmetic and not a joined text.
const Text kBlueOpen(1, kValueColourStart);
const Text kBlueClose(1, kValueColourEnd);
const Text kNameOpen(1, kNameColourStart);
const Text kNameClose(1, kNameColourEnd);
const Text kRedOpen(1, kAttributeColourStart);
const Text kRedClose(1, kAttributeColourEnd);

struct Replacement {
  Text pattern;
  Text with;
};

// Case-sensitive global replacements, in order.
Text Replaced(Text text, const std::vector<Replacement>& replacements) {
  // Each pattern reads what the ones before it left, so the order of a list is part of its
  // meaning.
  for (const Replacement& r : replacements) text = platform::RegExp(r.pattern, true, false).Replace(text, r.with);
  return text;
}

// Tag delimiters blue and tag names maroon; entities red.
Text MarkTags(TextView text) {
  static const Text delimiterAndName = kBlueOpen + U"$1" + kBlueClose + kNameOpen + U"$2" + kNameClose;
  static const Text delimiter = kBlueOpen + U"$1" + kBlueClose;
  static const Text entity = kRedOpen + U"$1" + kRedClose;
  // The first three patterns exclude one another, since neither "!" nor "/" can begin a name.
  // "<![" is left alone for the same reason, which lets ColourCDataSections find it later. Of the
  // entities, "&nbsp;" and "&#160;" are marked, while "&#8364;" has too many digits.
  static const std::vector<Replacement> replacements = {
      {U"(<[?]?)([\\w:-]+)", delimiterAndName},
      {U"(<!)([\\w:-]+)", delimiterAndName},
      {U"(</)([\\w:-]+)", delimiterAndName},
      {U"(/>)", delimiter},
      {U"([?]?>)", delimiter},
      {U"(&\\w{2,5};)", entity},
      {U"(&#\\d{2,3};)", entity},
  };
  return Replaced(Text(text), replacements);
}

const Text& FontClose() {
  static const Text close = GeneratedTag(U"/FONT");
  return close;
}

// Has to come last for markup: the attribute patterns would take color='blue' in a generated tag
// for an attribute of the source.
Text MarkupTags(TextView text) {
  static const Text blue = GeneratedTag(U"FONT color='blue'");
  static const Text maroon = GeneratedTag(U"FONT color='maroon'");
  static const Text red = GeneratedTag(U"FONT color='red'");
  static const Text magenta = GeneratedTag(U"FONT color='magenta'");
  return MarkersToGeneratedTags(text, {{kValueColourStart, blue},
                                       {kValueColourEnd, FontClose()},
                                       {kNameColourStart, maroon},
                                       {kNameColourEnd, FontClose()},
                                       {kAttributeColourStart, red},
                                       {kAttributeColourEnd, FontClose()},
                                       {kCDataColourStart, magenta},
                                       {kCDataColourEnd, FontClose()}});
}

// A style rule may start only where no earlier start of the same rule
// would have matched: not inside a run of blanks or of name characters.
// This keeps the results as without it and each search linear.
constexpr TextView kSelectorStart = U"(?:(?<![\\s.\\w:-])|(?<=[.\\w:-])(?=\\s))";
// Unlike kSelectorStart this leaves the colon out of its classes, as the property name's own class
// does, so a name may start straight after a colon.
constexpr TextView kPropertyStart = U"(?:(?<![\\s.\\w-])|(?<=[.\\w-])(?=\\s))";

}  // namespace

ColouredText ColorCodeHTML(TextView text, TextView context, bool continuesTag) {
  int step = 0;
  return GuardedSteps("TextBlock", "ColorCodeHTML", step, StepPlacement::AfterDescription, [&] {
    step = 1;
    // The attribute step finds a tag by its "<" and starts one character earlier, at the marker
    // that is put there now.
    const Text marked = MarkTags(text);
    step = 2;
    // The later steps replace only Text, so Continuation reaches the caller as it is set here.
    ColouredText coloured = ColorCodeHTMLAttributes(marked, context, continuesTag);
    step = 3;
    coloured.Text = ColourCDataSections(coloured.Text);
    step = 4;
    coloured.Text = MarkupTags(coloured.Text);
    return coloured;
  });
}

Text ColorCodeHTMLComment(TextView text) {
  return Guarded("TextBlock", "ColorCodeHTMLComment", [&] {
    const size_t open = text.find(U"<!");
    // Without "<!" the text is taken as the inside of a comment and is grey from its first
    // character. With it, everything up to and including "<!" is blue.
    const size_t greyStart = open == TextView::npos ? 0 : open + 2;
    // In "<!--x-->" greyStart is 2 and close is 5, so the grey part is "--x--", up to 7, and the
    // blue ">" follows. With no "-->" the grey runs to the end of the text.
    size_t close = text.find(U"-->", greyStart);
    Text out;
    out.reserve(text.size() + 4);
    if (open != TextView::npos) out += kBlueOpen + Text(text.substr(0, greyStart)) + kBlueClose;
    out += kNameOpen;
    // The grey part runs through the last "-" of "-->".
    const size_t greyEnd = close == TextView::npos ? text.size() : close + 2;
    out.append(text.substr(greyStart, greyEnd - greyStart));
    out += kNameClose;
    if (close != TextView::npos) out += kBlueOpen + U">" + kBlueClose + Text(text.substr(close + 3));
    static const Text blue = GeneratedTag(U"FONT color='blue'");
    static const Text grey = GeneratedTag(U"FONT color='lightgrey'");
    // The name markers stand for light grey here, not for maroon as in the other functions.
    return MarkersToGeneratedTags(out, {{kValueColourStart, blue},
                                        {kValueColourEnd, FontClose()},
                                        {kNameColourStart, grey},
                                        {kNameColourEnd, FontClose()}});
  });
}

Text ColorCodeServerDirective(TextView text) {
  static const Text yellow = GeneratedTag(U"FONT color='black' style='background-color:yellow;'");
  return yellow + Text(text) + FontClose();
}

Text ColorCodeStyleSheet(TextView text) {
  return Guarded("TextBlock", "ColorCodeStyleSheet", [&] {
    // In "div p {" only " p" is marked as the selector, because the name must stand directly
    // before the brace. In "color: red;" the name turns red and the value blue. A value with
    // quotes or parentheses, such as "url(x)", falls outside the value's class and stays
    // uncoloured.
    static const std::vector<Replacement> replacements = {
        {Text(kSelectorStart) + U"(\\s*[\\.\\w:-]+)(\\s*{)", kNameOpen + U"$1" + kNameClose + U"$2"},
        // The hyphen in the value's class is a character of its own.
        {Text(kPropertyStart) + U"(\\s*[\\.\\w-]+)(\\s*:\\s*)([\\w\\-,\\s&\\$#\\.%]+)(\\s*[;}])",
         kRedOpen + U"$1" + kRedClose + U"$2" + kBlueOpen + U"$3" + kBlueClose + U"$4"},
    };
    static const Text blue = GeneratedTag(U"FONT color='blue'");
    static const Text maroon = GeneratedTag(U"FONT color='maroon'");
    static const Text red = GeneratedTag(U"FONT color='red'");
    return MarkersToGeneratedTags(Replaced(Text(text), replacements), {{kValueColourStart, blue},
                                                                      {kValueColourEnd, FontClose()},
                                                                      {kNameColourStart, maroon},
                                                                      {kNameColourEnd, FontClose()},
                                                                      {kAttributeColourStart, red},
                                                                      {kAttributeColourEnd, FontClose()}});
  });
}

Text ColourCDataSections(TextView text) {
  const platform::RegExpMatches starts = platform::RegExp(U"(<!\\[)(cdata\\[)", true, true).Execute(text);
  if (starts.empty()) return Text(text);
  ForwardSearch plainEnd(text, U"]]>");
  // The ">" of "]]>" may already carry blue markers from MarkTags, so the section's end is looked
  // for in both forms.
  ForwardSearch markedEnd(text, Text{U']', U']', kValueColourStart, U'>', kValueColourEnd});
  Text out;
  out.reserve(text.size());
  size_t copied = 0;
  for (const platform::RegExpMatch& start : starts) {
    // This start lies inside a section that has already been written out.
    if (start.FirstIndex < copied) continue;
    const size_t content = start.FirstIndex + start.Length;
    const size_t plain = plainEnd.From(content);
    const size_t marked = markedEnd.From(content);
    // A section without an end is no section: copied stays where it is, and the text goes out
    // unchanged with the next piece or the rest.
    if (plain == TextView::npos && marked == TextView::npos) continue;
    const bool plainFirst = marked == TextView::npos || (plain != TextView::npos && plain < marked);
    const size_t end = plainFirst ? plain : marked;
    out.append(text.substr(copied, start.FirstIndex - copied));
    out += kBlueOpen + start.SubMatches[0] + kBlueClose;
    out += kCDataColourStart + start.SubMatches[1] + kCDataColourEnd;
    // Content of a CDATA section is plain data, so the markers that earlier steps put into it are
    // taken out again.
    out += WithoutColourMarkers(text.substr(content, end - content));
    out += kBlueOpen + U"]]>" + kBlueClose;
    // The plain end is 3 characters long, the marked one 5 with its two markers. In
    // "<![CDATA[a]]>" content is 9, end is 10 and copying goes on at 13.
    copied = end + (plainFirst ? 3 : 5);
  }
  out.append(text.substr(copied));
  return out;
}

}  // namespace fendrake

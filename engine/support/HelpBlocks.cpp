#include "engine/support/HelpBlocks.h"

#include <utility>
#include <vector>

#include "engine/support/Masking.h"
#include "engine/support/PatternSearch.h"
#include "engine/support/Placeholders.h"
#include "engine/support/SectionSQLCode.h"
#include "engine/support/SourceColouring.h"
#include "engine/support/TextBlockMarkers.h"
#include "engine/support/TextBlocks.h"
#include "engine/support/modErrorHandler.h"
#include "platform/RegExp.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

namespace {

// Each opening tag with the next closing tag after it; a second opening
// tag before the close, and an opening tag that is never closed, are left.
std::vector<std::pair<platform::RegExpMatch, platform::RegExpMatch>> TagPairs(TextView pattern, TextView text) {
  std::vector<std::pair<platform::RegExpMatch, platform::RegExpMatch>> pairs;
  const platform::RegExpMatch* open = nullptr;
  const platform::RegExpMatches matches = GetRawPatternMatches(pattern, text);
  for (const platform::RegExpMatch& match : matches) {
    const bool closing = match.Value.size() > 1 && match.Value[1] == U'/';
    if (!closing && !open) open = &match;
    if (closing && open) {
      pairs.emplace_back(*open, match);
      open = nullptr;
    }
  }
  return pairs;
}

Text PreformattedStretch(TextView stretch) {
  Text text = platform::ReplaceAll(stretch, U"\r", U"");
  text = platform::ReplaceAll(text, U"\n", Text(1, kCode180));
  text = platform::ReplaceAll(text, U"<br> " + Text(1, kCode180), Text(1, kCode180));
  text = platform::ReplaceAll(text, U"<br>" + Text(1, kCode180), Text(1, kCode180));
  text = platform::ReplaceAll(text, U"  ", U" &nbsp;");
  return MaskDashes(text);
}

constexpr char32_t kReplacementCharacter = 0xFFFD;

// The block as its author wrote it: quotes and comment markers that the
// comment masking hid are back, so that strings, comments and attribute
// values are seen; a marker character arriving in the text is made
// harmless, so that it can neither open a colour nor a tag on the page.
Text MarkupSource(TextView content) {
  Text text = UnmaskText(content);
  for (char32_t& c : text) {
    if (IsTextBlockMarker(c) || c == kCode210 || c == kCode211 || c == kCode212) c = kReplacementCharacter;
  }
  return text;
}

// Each section restores the masks it made (script escapes, and what script
// colouring masked inside comments and strings) before the sections are
// joined: a mask never spans two sections, and the short texts are
// restored without another pass over the whole coloured block.
Text ColouredMarkup(TextView content) {
  TextBlocks blocks;
  blocks.SectionByType(MarkupSource(content), false, kOtherLanguage, false);
  blocks.ColorCode();
  for (const TextBlockPtr& section : blocks) section->Text = UnmaskText(UnmaskScriptEscapes(section->Text));
  return blocks.JoinFromTokens();
}

// The generated colour tags, which the escaping left alone, become tags.
Text WithGeneratedTagsOpened(Text html) {
  for (char32_t& c : html) {
    if (c == kGeneratedTagOpen) c = U'<';
    if (c == kGeneratedTagClose) c = U'>';
  }
  return html;
}

Text VeltraneBlockHtml(TextView content, bool sql) {
  Text html = sql ? UnmaskText(ColorCodeSource(content, nullptr, false)) : ColouredMarkup(content);
  SectionSQLCode(html, true);
  return sql ? html : WithGeneratedTagsOpened(std::move(html));
}

}  // namespace

void ProcessPRE(Text& helpText) {
  Guarded("modHelper", "ProcessPRE", [&] {
    Text out;
    size_t copied = 0;
    for (const auto& [open, close] : TagPairs(U"<pre(\\s|>)|^<pre(\\s|>)|</pre>|</pre>$", helpText)) {
      // The content starts after the opening tag's ">" (it may carry attributes).
      const size_t gt = helpText.find(U'>', open.FirstIndex);
      if (gt == Text::npos || gt >= close.FirstIndex) continue;
      const size_t end = close.FirstIndex + close.Length;
      out.append(helpText, copied, gt + 1 - copied);
      out += PreformattedStretch(TextView(helpText).substr(gt + 1, end - gt - 1));
      copied = end;
    }
    if (copied == 0) return;
    out.append(helpText, copied, Text::npos);
    helpText = std::move(out);
  }, ErrorForm::Module);
}

void ProcessVeltraneTag(Text& helpText, TextView blockName) {
  Guarded("modHelper", "ProcessVeltraneTag", [&] {
    if (blockName != U"SQL" && blockName != U"XML") {
      WriteLog(U"Unknown veltrane tag [" + Text(blockName) + U"] encountered.", 0);
      return;
    }
    const Text name(blockName);
    const Text pattern = U"<veltrane:" + name + U">|^<veltrane:" + name + U">|</veltrane:" + name +
                         U">|</veltrane:" + name + U">$";
    Text out;
    size_t copied = 0;
    for (const auto& [open, close] : TagPairs(pattern, helpText)) {
      const size_t contentStart = open.FirstIndex + open.Length;
      out.append(helpText, copied, open.FirstIndex - copied);
      out += VeltraneBlockHtml(TextView(helpText).substr(contentStart, close.FirstIndex - contentStart),
                               blockName == U"SQL");
      copied = close.FirstIndex + close.Length;
    }
    if (copied == 0) return;
    out.append(helpText, copied, Text::npos);
    helpText = std::move(out);
  }, ErrorForm::Module);
}

}  // namespace fendrake

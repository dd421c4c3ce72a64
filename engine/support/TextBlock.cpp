/*
 * Colours one section by its kind and, for script, separates its comments from its code. ColorCode
 * picks the colouring routine from BlockType, ColourScript picks again by language, and the result
 * replaces the section's own Text and Continuation. Sections therefore have to be coloured in text
 * order, because markup and script start from the state that an earlier section left behind.
 * ExtractComments passes its state through the caller's continuation argument instead.
 */
#include "engine/support/TextBlock.h"

#include <utility>

#include "engine/support/MarkupColouring.h"
#include "engine/support/ScriptColouring.h"
#include "engine/support/ScriptCommentExtraction.h"
#include "engine/support/modErrorHandler.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

namespace {

// Server script without a language is VBScript, client script JScript.
ColouredText ColourScript(const TextBlock& block, TextView context) {
  const bool server = block.BlockType == kServerScriptBlock;
  if (block.IsVBScript()) return ColorCodeVBScript(block.Text, context);
  if (block.ScriptLanguage == kNoLanguage || block.ScriptLanguage == kJScript) {
    return ColorCodeJScript(block.Text, context);
  }
  WriteLog(PrefixedDescription("TextBlock", "ColorCode", ErrorForm::Plain,
                               U" Unknown color code scheme [" + platform::ToText(block.ScriptLanguage) + U"] for " +
                                   (server ? U"server script" : U"client script")),
           0);
  // An unknown language leaves the text uncoloured and hands on an empty state.
  return {block.Text, {}};
}

}  // namespace

bool IsServerSideBlock(int32_t blockType) {
  return blockType == kServerScriptBlock || blockType == 4 || blockType == 5 || blockType == kServerDirectiveBlock;
}

void TextBlock::ColorCode(TextView context) {
  Guarded("TextBlock", "ColorCode", [&] {
    // An OpeningBlock wins even when its Continuation is empty; the caller's context is then
    // ignored.
    const platform::Text effective = OpeningBlock ? OpeningBlock->Continuation : platform::Text(context);
    // Kinds that set only coloured.Text, and those that reach default, end with an empty
    // Continuation, so no open state passes beyond them.
    ColouredText coloured{Text, {}};
    switch (BlockType) {
      case kMarkupBlock:
      case kScriptTagBlock:
        coloured = ColorCodeHTML(Text, effective, OpeningBlock != nullptr);
        break;
      case kCommentBlock:
        coloured.Text = ColorCodeHTMLComment(Text);
        break;
      case kServerScriptBlock:
      case kClientScriptBlock:
        coloured = ColourScript(*this, effective);
        break;
      case kServerDirectiveBlock:
        coloured.Text = ColorCodeServerDirective(Text);
        break;
      case kStyleSheetBlock:
        coloured.Text = ColorCodeStyleSheet(Text);
        break;
      default:
        break;
    }
    Text = std::move(coloured.Text);
    Continuation = std::move(coloured.Continuation);
  });
}

bool TextBlock::IsVBScript() const {
  return ScriptLanguage == kVBScript || (ScriptLanguage == kNoLanguage && BlockType == kServerScriptBlock);
}

void TextBlock::ExtractComments(bool blnIsVBScript, platform::Text& strContinuation) {
  Guarded("TextBlock", "ExtractComments", [&] {
    ScriptCommentExtraction extraction = ExtractScriptComments(Text, blnIsVBScript, strContinuation);
    CommentText = std::move(extraction.Comments);
    ExtractedText = std::move(extraction.Code);
    strContinuation = std::move(extraction.Continuation);
  });
}

}  // namespace fendrake

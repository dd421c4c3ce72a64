#pragma once
// One section of a markup or script block shown in help text (plain text,
// a run of markup, a comment, server or client script, a style sheet) and
// its colouring by kind. A section that server script cut short continues
// the colouring state of the section before the cut (OpeningBlock).
#include <cstdint>
#include <memory>

#include "platform/Text.h"

namespace fendrake {

// Section kinds (BlockType). Kinds 4 and 5 are never made; 3, 4, 5 and 7
// count as server-side sections when colouring.
inline constexpr int32_t kPlainBlock = 0;
inline constexpr int32_t kMarkupBlock = 1;
inline constexpr int32_t kCommentBlock = 2;
inline constexpr int32_t kServerScriptBlock = 3;
inline constexpr int32_t kClientScriptBlock = 6;
inline constexpr int32_t kServerDirectiveBlock = 7;
inline constexpr int32_t kScriptTagBlock = 8;
inline constexpr int32_t kStyleSheetBlock = 9;

// Script languages (ScriptLanguage).
inline constexpr int32_t kNoLanguage = 0;
inline constexpr int32_t kVBScript = 1;
inline constexpr int32_t kOtherLanguage = 2;
inline constexpr int32_t kJScript = 3;
inline constexpr int32_t kStyleSheetLanguage = 4;

bool IsServerSideBlock(int32_t blockType);

class TextBlock;
using TextBlockPtr = std::shared_ptr<TextBlock>;

class TextBlock {
 public:
  // The number of sections its collection held before it was added.
  platform::Text Key;
  // The section's text; after ColorCode its coloured form, whose colour
  // tags have codes 170 and 171 as angle brackets.
  platform::Text Text;
  // The token the section was cut at (SplitByTokens); empty for sections
  // made by SectionByType.
  platform::Text Token;
  // The earlier section whose colouring this one continues, if any.
  TextBlockPtr OpeningBlock;
  // Where the colouring ended: "/*", "//", "'", the double quote, "=",
  // code 170 or empty; handed to the next section of the same side.
  platform::Text Continuation;
  // What ExtractComments found: the section's comments and its text
  // without them.
  platform::Text CommentText;
  platform::Text ExtractedText;
  int32_t BlockType = kPlainBlock;
  int32_t ScriptLanguage = kNoLanguage;

  // Colours Text by BlockType. context is the Continuation of the previous
  // section of the same side; OpeningBlock's Continuation takes its place.
  void ColorCode(platform::TextView context);

  // Moves the comments of a script section out of its code into
  // CommentText and leaves the code in ExtractedText. continuation: what the
  // previous section of the same script ended inside; on return, what this
  // one ends inside.
  void ExtractComments(bool blnIsVBScript, platform::Text& strContinuation);
  // Whether the section holds VBScript: its language says so, or it is
  // server script without a language.
  bool IsVBScript() const;
};

}  // namespace fendrake

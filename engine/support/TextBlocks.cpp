/*
 * Holds the sections of a text and runs whole-text steps over them. A caller fills the collection
 * by kind with SectionByType or at tokens with SplitByTokens, then walks it: ColorCode rewrites
 * the sections and JoinFromTokens puts them together again, while ExtractComments and ExtractHTML
 * gather parts of them. The extractions read each section's Text, so they see the colour tags if
 * ColorCode has already run. Both keep their first result, so the sections have to be complete
 * before the first call.
 */
#include "engine/support/TextBlocks.h"

#include "engine/support/TextBlockSectioning.h"
#include "engine/support/TextBlockTokenSplitting.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

void TextBlocks::SectionByType(TextView text, bool startInScript, int32_t defaultLanguage, bool serverOnly) {
  Guarded("TextBlocks", "SectionByType", [&] {
    // Adds to the sections already held; unlike SplitByTokens, this does not clear them first.
    TextBlockSectioner(*this, text, {startInScript, defaultLanguage, serverOnly}).Run();
  });
}

void TextBlocks::ColorCode() {
  Guarded("TextBlocks", "ColorCode", [&] {
    // Two states are kept, so that server script standing inside client script or a tag does not
    // disturb the state the client side resumes with.
    Text serverContext;
    Text clientContext;
    for (const TextBlockPtr& block : *this) {
      Text& context = IsServerSideBlock(block->BlockType) ? serverContext : clientContext;
      block->ColorCode(context);
      context = block->Continuation;
      LetHostRunOrStop();
    }
  });
}

Text TextBlocks::JoinFromTokens() const {
  return Guarded("TextBlocks", "JoinFromTokens", [&] {
    size_t size = 0;
    for (const TextBlockPtr& block : *this) size += block->Text.size();
    Text joined;
    joined.reserve(size);
    for (const TextBlockPtr& block : *this) {
      joined += block->Text;
      LetHostRunOrStop();
    }
    return joined;
  });
}

void TextBlocks::AddStartToken(TextView token) { startToken_ = Text(token); }

void TextBlocks::AddEndToken(TextView token) { endToken_ = Text(token); }

void TextBlocks::SplitByTokens(TextView text) {
  Guarded("TextBlocks", "SplitByTokens", [&] {
    // Empty text leaves the old sections in place, whereas a missing token leaves the collection
    // empty.
    if (text.empty()) return;
    RemoveAll();
    if (!startToken_ || !endToken_) return;
    SplitAtTokens(*this, text, {*startToken_, *endToken_, searchASP_, serverScriptLanguage_});
  });
}

TextBlocks::ExtractedTexts TextBlocks::ExtractComments() {
  return Guarded("TextBlocks", "ExtractComments", [&] {
    if (extracted_) return *extracted_;
    ExtractedTexts texts;
    Text serverContinuation;
    Text clientContinuation;
    for (const TextBlockPtr& block : *this) {
      Text& continuation = IsServerSideBlock(block->BlockType) ? serverContinuation : clientContinuation;
      if (block->BlockType == kCommentBlock) {
        block->CommentText = block->Text;
      } else if (block->BlockType == kServerScriptBlock || block->BlockType == kClientScriptBlock) {
        block->ExtractComments(block->IsVBScript(), continuation);
      } else if (clientContinuation == U"/*") {
        block->CommentText = block->Text;
      } else {
        // A line comment ends where the script does.
        block->ExtractedText = block->Text;
        clientContinuation.clear();
      }
      texts.Comments += block->CommentText;
      texts.Code += block->ExtractedText;
      LetHostRunOrStop();
    }
    extracted_ = texts;
    return texts;
  });
}

Text TextBlocks::ExtractHTML() {
  return Guarded("TextBlocks", "ExtractHTML", [&] {
    if (html_) return *html_;
    Text html;
    for (const TextBlockPtr& block : *this) {
      const int32_t type = block->BlockType;
      // Server script counts as part of the markup here; comments, client script, script tags,
      // directives and style sheets are left out.
      if (type == kPlainBlock || type == kMarkupBlock || type == kServerScriptBlock) html += block->Text;
    }
    html_ = html;
    return html;
  });
}

namespace {

Text JoinedAfterBlanks(const TextBlocks& blocks, Text TextBlock::*field) {
  Text joined;
  for (const TextBlockPtr& block : blocks) {
    // Each section adds its blank even when the field is empty: "a", "" and "b" give " a  b".
    joined += U' ';
    joined += (*block).*field;
  }
  return joined;
}

}  // namespace

Text TextBlocks::JoinCommentsFromTokens() const {
  return Guarded("TextBlocks", "JoinCommentsFromTokens",
                 [&] { return JoinedAfterBlanks(*this, &TextBlock::CommentText); });
}

Text TextBlocks::JoinExtractedTextFromTokens() const {
  return Guarded("TextBlocks", "JoinExtractedTextFromTokens",
                 [&] { return JoinedAfterBlanks(*this, &TextBlock::ExtractedText); });
}

TextBlockPtr TextBlocks::Item(TextView key) const {
  const Store::Entry* entry = sections_.Find(platform::TrimBlanks(key));
  // An unknown key gives a new empty section outside the collection, so changes made to it are not
  // kept.
  return entry ? entry->value : std::make_shared<TextBlock>();
}

bool TextBlocks::Exists(TextView key) const {
  try {
    return sections_.Find(platform::TrimBlanks(key)) != nullptr;
  } catch (...) {
    return false;
  }
}

void TextBlocks::Remove(TextView key) {
  try {
    sections_.Erase(platform::TrimBlanks(key));
  } catch (...) {
  }
}

void TextBlocks::RemoveAll() { sections_.Clear(); }

TextBlockPtr TextBlocks::Add(TextView text, TextView token) {
  auto block = std::make_shared<TextBlock>();
  block->Key = platform::ToText(Count());
  block->Token = Text(token);
  block->Text = Text(text);
  try {
    sections_.Put(block->Key, block);
  } catch (...) {
    // A block that could not be stored is logged and still returned, so callers can set its fields
    // without a null test.
    const CaughtFailure failure = CurrentFailure();
    LogError(failure.Number, U"TextBlocks", failure.Description);
  }
  return block;
}

}  // namespace fendrake

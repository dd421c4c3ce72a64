#include "engine/support/TextBlocks.h"

#include "engine/support/TextBlockSectioning.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

void TextBlocks::SectionByType(TextView text, bool startInScript, int32_t defaultLanguage, bool serverOnly) {
  Guarded("TextBlocks", "SectionByType", [&] {
    TextBlockSectioner(*this, text, {startInScript, defaultLanguage, serverOnly}).Run();
  });
}

void TextBlocks::ColorCode() {
  Guarded("TextBlocks", "ColorCode", [&] {
    Text serverContext;
    Text clientContext;
    for (const TextBlockPtr& block : *this) {
      Text& context = IsServerSideBlock(block->BlockType) ? serverContext : clientContext;
      block->ColorCode(context);
      context = block->Continuation;
      LetHostRun();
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
      LetHostRun();
    }
    return joined;
  });
}

TextBlockPtr TextBlocks::Item(TextView key) const {
  const Store::Entry* entry = sections_.Find(platform::TrimBlanks(key));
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

TextBlockPtr TextBlocks::Add(TextView text) {
  auto block = std::make_shared<TextBlock>();
  block->Key = platform::ToText(Count());
  block->Text = Text(text);
  try {
    sections_.Put(block->Key, block);
  } catch (...) {
    const CaughtFailure failure = CurrentFailure();
    LogError(failure.Number, U"TextBlocks", failure.Description);
  }
  return block;
}

}  // namespace fendrake

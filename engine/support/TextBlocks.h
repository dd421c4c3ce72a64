#pragma once
// A markup or script block cut into consecutive sections by kind (plain
// text, markup, comments, server script and directives, script and style
// tags, script and style-sheet bodies), coloured section by section and
// joined back. Help text uses it for <veltrane:xml> blocks.
#include <cstdint>

#include "engine/support/OrderedKeyStore.h"
#include "engine/support/TextBlock.h"
#include "platform/Text.h"

namespace fendrake {

class TextBlocks {
 public:
  using Store = OrderedKeyStore<TextBlockPtr>;

  // The sections in order (range-for gives each TextBlockPtr).
  using const_iterator = Store::ValueIterator;

  TextBlocks() = default;
  TextBlocks(const TextBlocks&) = delete;
  TextBlocks& operator=(const TextBlocks&) = delete;

  // Appends the sections of text to those already held. startInScript: the
  // text is the body of a script (sections default to client script);
  // defaultLanguage: the language of the default sections; serverOnly: look
  // only for server script, script elements and comments.
  void SectionByType(platform::TextView text, bool startInScript, int32_t defaultLanguage, bool serverOnly);
  // Colours every section in order; server-side and client-side sections
  // each continue the state the previous section of their side ended in.
  void ColorCode();
  // The texts of all sections, in order.
  platform::Text JoinFromTokens() const;

  int32_t Count() const { return static_cast<int32_t>(sections_.size()); }
  // The section under the trimmed key; a miss gives a new blank section
  // that is not stored.
  TextBlockPtr Item(platform::TextView key) const;
  bool Exists(platform::TextView key) const;
  void Remove(platform::TextView key);
  void RemoveAll();
  const_iterator begin() const { return sections_.ValuesBegin(); }
  const_iterator end() const { return sections_.ValuesEnd(); }

  // Adds a section with the text under the next key (the count before it);
  // a failure of the store is logged, never passed on.
  TextBlockPtr Add(platform::TextView text);

  int32_t ServerScriptLanguage() const { return serverScriptLanguage_; }
  int32_t ClientScriptLanguage() const { return clientScriptLanguage_; }

 private:
  Store sections_;
  int32_t serverScriptLanguage_ = kVBScript;
  int32_t clientScriptLanguage_ = kJScript;
};

}  // namespace fendrake

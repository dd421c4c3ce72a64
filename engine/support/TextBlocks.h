#pragma once
// A markup or script block cut into consecutive sections by kind (plain
// text, markup, comments, server script and directives, script and style
// tags, script and style-sheet bodies), coloured section by section and
// joined back. Help text uses it for <veltrane:xml> blocks.
#include <cstdint>
#include <optional>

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

  // The start and end tokens SplitByTokens cuts at; each is a pattern
  // (searched without regard to case).
  void AddStartToken(platform::TextView token);
  void AddEndToken(platform::TextView token);
  // Replaces the sections by the text cut at the tokens: the text before
  // the first start token, each stretch from a start token through the end
  // token that closes it (server script when SearchASP is set), the text
  // between such stretches and after the last. Nothing happens to an empty
  // text; without both tokens the sections are only emptied. A text in
  // which no stretch closes is logged and becomes one section.
  void SplitByTokens(platform::TextView text);
  bool SearchASP() const { return searchASP_; }
  void SetSearchASP(bool value) { searchASP_ = value; }

  // What the comments of the sections are and what is left without them:
  // markup comments are comments, script sections lose theirs (each side,
  // server and client, carries an open comment on to its next section),
  // and the other sections count as comment while a client-side block
  // comment is open (a line comment ends with its script). Worked out on
  // the first call; later calls give the same.
  struct ExtractedTexts {
    platform::Text Comments;
    platform::Text Code;
  };
  ExtractedTexts ExtractComments();
  // The texts of the plain, markup and server-script sections, in order;
  // worked out on the first call.
  platform::Text ExtractHTML();
  // The CommentText (ExtractedText) of every section, each after a blank.
  platform::Text JoinCommentsFromTokens() const;
  platform::Text JoinExtractedTextFromTokens() const;

  // What SectionByType has met so far.
  bool ContainsComments() const { return containsComments_; }
  bool ContainsServerScript() const { return containsServerScript_; }
  bool ContainsClientScript() const { return containsClientScript_; }
  bool ContainsHTML() const { return containsHTML_; }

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
  TextBlockPtr Add(platform::TextView text, platform::TextView token = {});

  // The languages of server script and of script elements that name none.
  int32_t ServerScriptLanguage() const { return serverScriptLanguage_; }
  int32_t ClientScriptLanguage() const { return clientScriptLanguage_; }
  void SetServerScriptLanguage(int32_t language) { serverScriptLanguage_ = language; }
  void SetClientScriptLanguage(int32_t language) { clientScriptLanguage_ = language; }

 private:
  friend class TextBlockSectioner;

  Store sections_;
  std::optional<platform::Text> startToken_;
  std::optional<platform::Text> endToken_;
  bool searchASP_ = false;
  int32_t serverScriptLanguage_ = kVBScript;
  int32_t clientScriptLanguage_ = kJScript;
  std::optional<ExtractedTexts> extracted_;
  std::optional<platform::Text> html_;
  bool containsComments_ = false;
  bool containsServerScript_ = false;
  bool containsClientScript_ = false;
  bool containsHTML_ = false;
};

}  // namespace fendrake

#pragma once
// Cuts a markup or script text into the sections of a TextBlocks: one
// search for every construct that starts or ends a section, then a walk
// over the matches that keeps track of what the text is inside (a tag, a
// comment, server script, a directive, client script, a style element).
// An unclosed construct leaves the rest of the text as one section.
#include <cstdint>

#include "engine/support/ForwardSearch.h"
#include "engine/support/TextBlock.h"
#include "platform/RegExp.h"
#include "platform/Text.h"

namespace fendrake {

class TextBlocks;

struct SectioningOptions {
  bool startInScript = false;
  int32_t defaultLanguage = kNoLanguage;
  bool serverOnly = false;
};

class TextBlockSectioner {
 public:
  TextBlockSectioner(TextBlocks& blocks, platform::TextView text, SectioningOptions options);
  void Run();

 private:
  struct TagEnd {
    bool found = false;
    size_t end = 0;  // one past the tag text
    bool interrupted = false;
  };

  void Visit(size_t at, platform::TextView value);
  void OpenServerScript(size_t at);
  void OpenDirective(size_t at);
  void CloseServerScript(size_t at);
  void OpenScript(size_t at);
  void OpenComment(size_t at);
  void CloseComment(size_t at);
  void CloseSelfClosing(size_t at);
  void CloseScript(size_t at, size_t length);
  void OpenStyle(size_t at);
  void CloseStyle(size_t at, size_t length);
  void CloseTag(size_t at, size_t length);
  void OpenTag(size_t at);

  int32_t ScriptTagLanguage(platform::TextView tagText, bool interrupted) const;
  void NoteWhereScriptRuns(platform::TextView tagText);
  TagEnd FindTagEnd(size_t from);
  // The text before the match as a section: inside a tag a markup section
  // that the section after the interruption continues, outside one a
  // section of the default kind.
  void PendingBeforeInterruption(size_t at);
  void RestIsOneSection(size_t from);

  platform::TextView Pending(size_t at) const;
  platform::Text Masked(platform::TextView text) const;
  TextBlockPtr Make(platform::TextView text, int32_t type, int32_t language = kNoLanguage);
  TextBlockPtr MakeDefault(platform::TextView text);
  void Link(const TextBlockPtr& block);
  void Pend(const TextBlockPtr& block);

  TextBlocks& blocks_;
  platform::TextView text_;
  SectioningOptions options_;
  int32_t defaultType_;
  ForwardSearch closeAngle_;
  ForwardSearch serverOpen_;

  size_t position_ = 0;
  bool server_ = false;
  bool directive_ = false;
  bool tag_ = false;
  bool client_ = false;
  bool style_ = false;
  bool comment_ = false;
  bool interrupted_ = false;
  bool done_ = false;
  int32_t clientLanguage_;
  int32_t serverLanguage_;
  TextBlockPtr pendingOpening_;
  TextBlockPtr scriptTag_;
};

}  // namespace fendrake

/*
 * Walks once over the matches of a pattern and turns the text between them into typed sections.
 * Run hands the matches to Visit, which calls the handler for the construct; the handler checks
 * the state flags, adds the text since position_ as a section and moves position_ on. Matches that
 * mean nothing in the current state are ignored and stay part of the section around them.
 * pendingOpening_ and scriptTag_ remember the part before a cut, so that the part after it can get
 * it as OpeningBlock. Sections are added in text order, which the colouring relies on.
 */
#include "engine/support/TextBlockSectioning.h"

#include "engine/support/Masking.h"
#include "engine/support/PatternSearch.h"
#include "engine/support/TextBlocks.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

namespace {

constexpr size_t kMatchesPerHostTurn = 100;

// The alternatives are tried from left to right, so "<!--" has to come before "<!", or a comment
// would open as a tag. A bare ">" is not searched for: "<p>a</p>" is one section, closed by
// "</p>".
constexpr TextView kSectionPattern =
    U"<%@?|%>|<script\\b|</script>|<style\\b|</style>|<[\\w:]+\\b|/>|</\\s*[\\w:]+\\s*>|</\\s*[\\w:]+\\s*>$|%>$"
    U"|<!--|-->|-->$|<!|<\\?|\\?>";
// Ordinary tags are missing here, so OpenTag is not reached, tag_ stays false and the markup
// between server sections gets the default kind.
constexpr TextView kServerOnlyPattern = U"<%@?|%>|<script\\b|</script>|%>$|<!--|-->|-->$";

bool IsWhiteSpace(TextView text) { return text.find_first_not_of(U" \t\n\v\f\r") == TextView::npos; }

}  // namespace

// Text that starts in script is client script from its first character, and OpenScript and
// CloseScript then ignore script tags.
TextBlockSectioner::TextBlockSectioner(TextBlocks& blocks, TextView text, SectioningOptions options)
    : blocks_(blocks),
      text_(text),
      options_(options),
      defaultType_(options.startInScript ? kClientScriptBlock : kPlainBlock),
      closeAngle_(text, U">"),
      serverOpen_(text, U"<%"),
      client_(options.startInScript),
      clientLanguage_(options.startInScript ? options.defaultLanguage : blocks.ClientScriptLanguage()),
      serverLanguage_(blocks.ServerScriptLanguage()) {}

void TextBlockSectioner::Run() {
  const platform::RegExpMatches matches =
      platform::RegExp(options_.serverOnly ? kServerOnlyPattern : kSectionPattern, true, true).Execute(text_);
  size_t seen = 0;
  for (const platform::RegExpMatch& match : matches) {
    if (++seen % kMatchesPerHostTurn == 0) LetHostRunOrStop();
    if (done_) return;
    // Never cut backwards: a match inside text already given to a section
    // (the rest of a script tag) belongs to that section.
    if (match.FirstIndex < position_) continue;
    Visit(match.FirstIndex, match.Value);
  }
  // The tail takes the default kind and also continues a part still waiting in pendingOpening_. An
  // empty tail adds nothing.
  if (!done_) Link(MakeDefault(Masked(text_.substr(position_))));
}

void TextBlockSectioner::Visit(size_t at, TextView value) {
  const Text lower = platform::LowerAscii(value);
  if (value == U"<%") {
    OpenServerScript(at);
  } else if (value == U"<%@") {
    OpenDirective(at);
  } else if (value == U"%>") {
    CloseServerScript(at);
  } else if (lower == U"<script") {
    OpenScript(at);
  } else if (value == U"<!--") {
    OpenComment(at);
  } else if (value == U"-->") {
    CloseComment(at);
  } else if (value == U"/>") {
    CloseSelfClosing(at);
  } else if (lower == U"</script>") {
    CloseScript(at, value.size());
  } else if (lower == U"<style") {
    OpenStyle(at);
  } else if (lower == U"</style>") {
    CloseStyle(at, value.size());
  } else if (value.starts_with(U"</") || value == U"?>") {
    CloseTag(at, value.size());
  } else {
    OpenTag(at);
  }
}

// Server script cuts whatever it stands in; the part before it waits for
// the part after it as its OpeningBlock.
void TextBlockSectioner::OpenServerScript(size_t at) {
  if (server_ || directive_) return;
  blocks_.containsServerScript_ = true;
  const TextView pending = Pending(at);
  // client_ comes before tag_, because a script inside an open element leaves tag_ set. In <a
  // href="<% x %>">t</a> the first 9 characters are pended below as markup, and the text after
  // "%>" later gets them as OpeningBlock.
  if (client_) {
    if (interrupted_) {
      Link(Make(pending, kScriptTagBlock));
    } else {
      Pend(Make(Masked(pending), kClientScriptBlock, clientLanguage_));
    }
  } else if (style_) {
    Pend(Make(pending, kStyleSheetBlock, kStyleSheetLanguage));
  } else if (tag_) {
    // Blanks between two server scripts in a tag become a plain section, and Link uses up
    // pendingOpening_, so the markup after them has no OpeningBlock.
    if (!options_.serverOnly && IsWhiteSpace(pending)) {
      Link(Make(pending, kPlainBlock));
    } else {
      Pend(Make(pending, kMarkupBlock));
    }
  } else if (comment_) {
    Pend(Make(pending, kCommentBlock));
  } else {
    Link(MakeDefault(pending));
  }
  server_ = true;
  position_ = at;
}

void TextBlockSectioner::OpenDirective(size_t at) {
  // In a tag or client script "<%@" is plain text; neither flag is set, so CloseServerScript
  // ignores its "%>" as well.
  if (server_ || directive_ || tag_ || client_) return;
  MakeDefault(Pending(at));
  directive_ = true;
  position_ = at;
}

void TextBlockSectioner::CloseServerScript(size_t at) {
  if (!server_ && !directive_) return;
  const size_t end = at + 2;
  const TextView script = text_.substr(position_, end - position_);
  if (directive_) {
    Make(script, kServerDirectiveBlock);
    directive_ = false;
  } else {
    // Made without Link, so pendingOpening_ passes over the server section and waits for the text
    // after it.
    Make(script, kServerScriptBlock, serverLanguage_);
    server_ = false;
  }
  position_ = end;
  if (!interrupted_) return;
  // The script tag that the server script interrupted goes on.
  const TagEnd tagEnd = FindTagEnd(end);
  if (!tagEnd.found) return RestIsOneSection(end);
  // For <script src="<%= u %>"> the cut was at 13 and end is 21. The tag closes at 23, so rest is
  // its last two characters and continues the section made from the first 13.
  const TextView rest = text_.substr(end, tagEnd.end - end);
  const TextBlockPtr block = Make(rest, kScriptTagBlock);
  if (block) block->OpeningBlock = scriptTag_;
  if (rest.ends_with(U"/>")) client_ = false;
  interrupted_ = tagEnd.interrupted;
  // With two server scripts side by side rest is empty and block is null; scriptTag_ then keeps
  // the earlier part, so the chain is not broken.
  if (block || (!interrupted_ && !style_)) scriptTag_ = interrupted_ || style_ ? block : nullptr;
  position_ = tagEnd.end;
}

void TextBlockSectioner::OpenScript(size_t at) {
  if (client_ || server_ || directive_ || comment_ || options_.startInScript) return;
  PendingBeforeInterruption(at);
  const TagEnd tagEnd = FindTagEnd(at);
  if (!tagEnd.found) return RestIsOneSection(at);
  const TextView tagText = text_.substr(at, tagEnd.end - at);
  const TextBlockPtr tag = Make(tagText, kScriptTagBlock);
  NoteWhereScriptRuns(tagText);
  const int32_t language = ScriptTagLanguage(tagText, tagEnd.interrupted);
  client_ = !tagText.ends_with(U"/>");
  position_ = tagEnd.end;
  interrupted_ = tagEnd.interrupted;
  scriptTag_ = interrupted_ ? tag : nullptr;
  // A cut tag may name its language only after the cut, so when none is seen the previous
  // clientLanguage_ stays.
  if (!interrupted_ || language != kNoLanguage) clientLanguage_ = language;
}

void TextBlockSectioner::OpenComment(size_t at) {
  if (server_ || directive_ || client_ || comment_) return;
  blocks_.containsComments_ = true;
  PendingBeforeInterruption(at);
  comment_ = true;
  position_ = at;
}

void TextBlockSectioner::CloseComment(size_t at) {
  if (!comment_ || server_) return;
  const size_t end = at + 3;
  Link(Make(text_.substr(position_, end - position_), kCommentBlock));
  comment_ = false;
  position_ = end;
}

void TextBlockSectioner::CloseSelfClosing(size_t at) {
  if (!(tag_ || client_) || server_) return;
  const size_t end = at + 2;
  const Text section = Masked(text_.substr(position_, end - position_));
  if (tag_) {
    Link(Make(section, kMarkupBlock));
    tag_ = false;
  } else {
    // In client script "/>" ends a section but not the script: client_ stays set.
    Link(Make(section, kClientScriptBlock, clientLanguage_));
  }
  position_ = end;
}

void TextBlockSectioner::CloseScript(size_t at, size_t length) {
  if (!client_ || server_ || comment_ || options_.startInScript) return;
  // An empty script adds no body section, but the end tag still gets one of its own.
  Link(Make(Masked(Pending(at)), kClientScriptBlock, clientLanguage_));
  Make(Masked(text_.substr(at, length)), kScriptTagBlock);
  client_ = false;
  position_ = at + length;
}

void TextBlockSectioner::OpenStyle(size_t at) {
  if (server_ || directive_ || client_ || style_) return;
  PendingBeforeInterruption(at);
  const TagEnd tagEnd = FindTagEnd(at);
  if (!tagEnd.found) return RestIsOneSection(at);
  Make(text_.substr(at, tagEnd.end - at), kMarkupBlock);
  style_ = true;
  position_ = tagEnd.end;
}

void TextBlockSectioner::CloseStyle(size_t at, size_t length) {
  if (!style_ || client_ || server_) return;
  Link(Make(Pending(at), kStyleSheetBlock, kStyleSheetLanguage));
  Make(Masked(text_.substr(at, length)), kMarkupBlock);
  style_ = false;
  position_ = at + length;
}

void TextBlockSectioner::CloseTag(size_t at, size_t length) {
  if (server_ || client_ || comment_) return;
  const size_t end = at + length;
  // This also runs with no tag open. In "<div><p>a</p></div>" the first section ends after "</p>",
  // since OpenTag skips nested tags, and "</div>" forms a second.
  Link(Make(Masked(text_.substr(position_, end - position_)), kMarkupBlock));
  tag_ = false;
  position_ = end;
}

void TextBlockSectioner::OpenTag(size_t at) {
  if (server_ || directive_ || tag_ || client_ || style_ || comment_) return;
  blocks_.containsHTML_ = true;
  const TextView pending = Pending(at);
  Link(!options_.serverOnly && IsWhiteSpace(pending) ? Make(pending, kPlainBlock) : MakeDefault(pending));
  tag_ = true;
  position_ = at;
}

// A script element that runs at the server holds server script; one that
// says nothing holds client script.
void TextBlockSectioner::NoteWhereScriptRuns(TextView tagText) {
  const Text runat = ExtractItemFromObject(nullptr, U"\\s+runat\\s*=\\s*", tagText);
  // These flags are all that runat changes: the element's text is sectioned as client script
  // either way, and a value other than server sets neither flag.
  if (runat.empty()) {
    blocks_.containsClientScript_ = true;
  } else if (platform::EqualsNoCase(runat, U"server")) {
    blocks_.containsServerScript_ = true;
  }
}

int32_t TextBlockSectioner::ScriptTagLanguage(TextView tagText, bool interrupted) const {
  const Text value = ExtractItemFromObject(nullptr, U"\\s+language\\s*=\\s*", tagText);
  if (value.empty()) return interrupted ? kNoLanguage : blocks_.ClientScriptLanguage();
  const Text lower = platform::LowerAscii(value);
  if (lower.starts_with(U"vbs")) return kVBScript;
  if (lower.starts_with(U"java") || lower.starts_with(U"ecma") || lower == U"jscript") return kJScript;
  WriteLog(PrefixedDescription("TextBlocks", "SectionByType", ErrorForm::Plain,
                               U" - Unknown script language [" + value + U"]."),
           0);
  return kOtherLanguage;
}

// The first ">" from the place, unless a "<%" comes first: then the tag
// ends before it and server script interrupts it.
TextBlockSectioner::TagEnd TextBlockSectioner::FindTagEnd(size_t from) {
  const size_t angle = closeAngle_.From(from);
  const size_t server = serverOpen_.From(from);
  // Ending on the "<%" itself leaves that match for Run, which skips only matches before
  // position_.
  if (server != TextView::npos && (angle == TextView::npos || server < angle)) return {true, server, true};
  if (angle != TextView::npos) return {true, angle + 1, false};
  return {};
}

void TextBlockSectioner::PendingBeforeInterruption(size_t at) {
  const TextView pending = Pending(at);
  if (tag_) {
    Pend(Make(pending, kMarkupBlock));
  } else {
    Link(MakeDefault(pending));
  }
}

// A tag that never ends: the rest of the text, from the tag on, is shown as
// it stands.
void TextBlockSectioner::RestIsOneSection(size_t from) {
  Link(MakeDefault(Masked(text_.substr(from))));
  position_ = text_.size();
  // Stops Run from visiting later matches and from adding the tail a second time.
  done_ = true;
}

TextView TextBlockSectioner::Pending(size_t at) const { return text_.substr(position_, at - position_); }

// Script escapes of JScript text are masked, so that an escaped quote does
// not end a string literal when the script is coloured.
Text TextBlockSectioner::Masked(TextView text) const {
  // Only the cut copy is masked; text_ stays as searched, so later match offsets remain valid.
  return clientLanguage_ == kJScript ? MaskScriptEscapes(text) : Text(text);
}

TextBlockPtr TextBlockSectioner::Make(TextView text, int32_t type, int32_t language) {
  if (text.empty()) return nullptr;
  TextBlockPtr block = blocks_.Add(text);
  block->BlockType = type;
  block->ScriptLanguage = language;
  return block;
}

TextBlockPtr TextBlockSectioner::MakeDefault(TextView text) {
  return Make(text, defaultType_, options_.defaultLanguage);
}

void TextBlockSectioner::Link(const TextBlockPtr& block) {
  // A null block, made from empty text, leaves pendingOpening_ waiting for a later section that
  // has text.
  if (!block || !pendingOpening_) return;
  block->OpeningBlock = pendingOpening_;
  pendingOpening_ = nullptr;
}

void TextBlockSectioner::Pend(const TextBlockPtr& block) {
  // Link has to come first. A construct cut twice then chains part 3 to part 2 and part 2 to part
  // 1; in the other order a block would become its own OpeningBlock.
  Link(block);
  if (block) pendingOpening_ = block;
}

}  // namespace fendrake

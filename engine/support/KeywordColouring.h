#pragma once
// The keyword stage of source colouring: every entry of the colour tables
// that applies to a source, coloured in one pass over the marked source.
//
// Each word of the source is read once and looked up, without regard to
// case, in an index of each table (kept until the table changes). What the
// pass writes is what colouring with one entry after another writes
// (AddKeyWordColor per entry), tag for tag: an entry applied later colours
// inside the tag of an earlier one only where its keyword lies wholly
// within it, a run of one keyword separated by single delimiters is one
// stretch, a keyword at the very end of the text, or right after one
// coloured at the start of the text, stays plain, and the text loses its
// blanks at both ends once an entry matched. Entries the pass cannot read
// as plain words (a pattern, a keyword that begins with a delimiter) are
// applied one by one after it.
#include <functional>
#include <memory>
#include <vector>

#include "fendrake/Attributes.h"
#include "platform/Text.h"

namespace fendrake {

class KeywordIndex;

class KeywordColouring {
 public:
  KeywordColouring();
  ~KeywordColouring();

  // Tables and entries apply in the order they are added. word: the
  // keyword must stand alone (not inside a longer name, nor after "@" or
  // "#"); otherwise it is a pattern that may start anywhere (the "@@"
  // variables).
  void AddTable(const Attributes& table, bool word);
  // The entries of the table under these keys, those it has, applied as
  // words under the spelling given. Separable entries must be the last
  // added: ApplyTo can then hand their tags apart (see there).
  enum class Entries { Joined, Separable };
  void AddEntries(const Attributes& table, const std::vector<platform::Text>& keys,
                  Entries entries = Entries::Joined);

  // Wraps the keywords of the text that lie outside its marked stretches
  // (comments, literals and names between their markers) in font tags.
  void Apply(platform::Text& text) const;

  // Receives the coloured text a piece at a time, in order.
  using PieceSink = std::function<void(platform::TextView)>;
  // Writes how a piece of the coloured text (a stretch between tags, or a
  // tag) is to look in the caller's result.
  using PieceRewrite = void (*)(platform::TextView piece, const PieceSink& write);
  // Apply and a rewrite of the whole result in one pass, without a coloured
  // copy of the text: write receives what Apply followed by the rewrite
  // gives. The rewrite must write each blank as it is and every other
  // character as text that neither begins nor ends with a blank, so that
  // trimming the ends before or after it comes to the same. False, with
  // nothing written, when an entry is left that only AddKeyWordColor can
  // apply.
  //
  // With separate given, the tags of the separable entries go there, as
  // they are, in their place in the order of the pieces, when leaving them
  // out gives exactly what the colouring without those entries writes (it
  // does unless they are the only entries that occur): Separated. Otherwise
  // everything goes to write: Joined.
  enum class Applied { No, Joined, Separated };
  Applied ApplyTo(platform::TextView text, PieceRewrite rewrite, const PieceSink& write,
                  const PieceSink* separate = nullptr) const;

 private:
  bool HasOthers() const;

  std::vector<std::shared_ptr<const KeywordIndex>> groups_;
  static constexpr uint32_t kNoGroup = UINT32_MAX;
  uint32_t separable_ = kNoGroup;  // the group of the separable entries
};

// Wraps every occurrence of one keyword outside the marked stretches in a
// font tag of the colour. With word set the keyword must stand alone and is
// taken literally; without it the keyword is a pattern. The text is trimmed
// afterwards when the keyword occurs.
void AddKeyWordColor(platform::Text& text, platform::TextView keyword, platform::TextView colour, bool word);

// The tags of coloured source in placeholder form (codes 210, 211 and 212
// for "<", ">" and the blank), so that escaping the source leaves them.
platform::Text FontTag(platform::TextView colour);
const platform::Text& CloseTag();

}  // namespace fendrake

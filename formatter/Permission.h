#pragma once
// The lists of permissions granted or denied, per object or per role.
#include <span>

#include "formatter/CaptionTable.h"

namespace vossary {

class Permission {
 public:
  Permission();
  void LoadCaptions(const CaptionList& section);

  // Remembers the title as the summary of the next Header.
  Text Title(TextView title, TextView paginationClass);
  // Closes only the table; BlockFooter closes the block as well.
  Text Footer() const;
  Text BlockFooter() const;
  void ObjectDescription(Text& output, TextView description) const;
  void AppendCloseBlock(Text& output) const;
  // The first header is always the Access caption; linkTitle is accepted for
  // the callers' sake and does not change the output.
  Text Header(TextView linkTitle, TextView pagination) const;
  void Row(TextView name, TextView description, Text& output) const;

  struct Captions {
    Text Access;
  };

 private:
  static std::span<const CaptionEntry<Captions>> Table();
  Captions captions_;
  Text title_;
};

}  // namespace vossary

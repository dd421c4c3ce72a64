/*
 * Declares the constraint list formatter, whose writing methods are const, so one object with its
 * captions loaded can serve many tables.
 */
#pragma once
// The constraint list of a table page.
#include <span>

#include "formatter/CaptionTable.h"
#include "formatter/SharedCaptions.h"

namespace vossary {

class Constraint {
 public:
  explicit Constraint(SharedCaptionsPtr shared = nullptr);
  void LoadCaptions(const CaptionList& section);

  Text Title(TextView paginationClass) const;
  Text Footer() const;
  Text Header(TextView pagination) const;
  // Appends to output; type and columns may be empty and then show a caption instead.
  void Row(TextView name, TextView type, TextView columns, TextView value,
           TextView referencedTable, TextView description, Text& output) const;

  struct Captions {
    Text Constraints, Name, Type, Columns, NotApplicable, Unknown, Value, ReferencedTable;
  };

 private:
  static std::span<const CaptionEntry<Captions>> Table();
  SharedCaptionsPtr shared_;
  Captions captions_;
};

}  // namespace vossary

/*
 * Holds the captions of a table's column list and declares the calls that turn columns into page
 * text. Title, Header and Footer return their piece, while TSQLRow works on the caller's output.
 */
#pragma once
// The column list of a table page.
#include <cstdint>
#include <span>

#include "formatter/CaptionTable.h"
#include "formatter/SharedCaptions.h"

namespace vossary {

class Column {
 public:
  explicit Column(SharedCaptionsPtr shared = nullptr);
  void LoadCaptions(const CaptionList& section);

  Text Title(TextView paginationClass) const;
  Text Header(TextView pagination) const;
  Text Footer() const;
  void TSQLRow(TextView name, TextView dataType, bool nullable, TextView defaultValue,
               TextView description, bool hasIdentity, std::int64_t seed, std::int64_t step,
               Text& output) const;

  struct Captions {
    Text Columns, Name, DataType, Nullable, SeedValue, StepValue;
  };

 private:
  // A view, not a copy: the entries behind it must outlive the call.
  static std::span<const CaptionEntry<Captions>> Table();
  SharedCaptionsPtr shared_;
  Captions captions_;
};

}  // namespace vossary

/*
 * Declares the formatter for parameter lists with optional data type, required and output columns.
 * The title stored by Title is used by a following Header, so finish both calls for one list
 * before starting another on the same object.
 */
#pragma once
// The parameter list of a procedure or function page.
#include <span>

#include "formatter/CaptionTable.h"
#include "formatter/SharedCaptions.h"

namespace vossary {

class Parameter {
 public:
  explicit Parameter(SharedCaptionsPtr shared = nullptr);
  void LoadCaptions(const CaptionList& section);

  Text TitleName() const { return captions_.Title; }
  Text VariableName() const { return captions_.Variable; }
  // Remembers the title as the summary of the next Header.
  Text Title(TextView title, TextView paginationClass);
  Text Description(TextView itemDescription) const;
  Text Header(bool showOutput, bool showRequired, bool showDataType, bool fullWidth,
              TextView variableTitle, TextView pagination) const;
  // Mind the order of the bools: required and isOutput are values, showRequired and showOutput
  // choose columns, and Header takes showOutput before showRequired.
  void Row(TextView name, TextView dataType, bool required, bool isOutput, TextView defaultValue,
           TextView description, bool showRequired, bool showOutput, Text& output,
           bool showDataType) const;
  Text Footer() const;

  struct Captions {
    Text DataType, Required, Output, Variable, Title;
  };

 private:
  static std::span<const CaptionEntry<Captions>> Table();
  SharedCaptionsPtr shared_;
  Captions captions_;
  // Kept until the next Title call, which is why Title is not const.
  Text title_;
};

}  // namespace vossary

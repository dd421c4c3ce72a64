/*
 * Declares a formatter that turns a trigger's events and type into a summary table and gives out
 * the words for its timing. Captions start with defaults and can be replaced by LoadCaptions
 * before the texts are read.
 */
#pragma once
// The summary table of a trigger page and the timing captions.
#include <span>

#include "formatter/CaptionTable.h"
#include "formatter/SharedCaptions.h"

namespace vossary {

class Trigger {
 public:
  explicit Trigger(SharedCaptionsPtr shared = nullptr);
  void LoadCaptions(const CaptionList& section);

  Text After() const { return captions_.After; }
  Text Before() const { return captions_.Before; }
  Text InsteadOf() const { return captions_.InsteadOf; }
  Text Unknown() const { return captions_.Unknown; }
  // The three bools follow the column order delete, update, insert; a swap would compile
  // unnoticed.
  Text Summary(TextView referenceName, TextView object, bool onDelete, bool onUpdate, bool onInsert,
               TextView type) const;

  struct Captions {
    Text Before, After, InsteadOf, Unknown, Summary, Delete, Update, Insert, Type;
  };

 private:
  static std::span<const CaptionEntry<Captions>> Table();
  SharedCaptionsPtr shared_;
  Captions captions_;
};

}  // namespace vossary

/*
 * Declares the formatter for a message page, which keeps its own captions and uses no shared ones,
 * hence the constructor without arguments.
 */
#pragma once
// The page of a system message.
#include <cstdint>
#include <span>

#include "formatter/CaptionTable.h"

namespace vossary {

class Message {
 public:
  Message();
  void LoadCaptions(const CaptionList& section);

  Text ObjectsUsing() const { return captions_.ObjectsUsing; }
  Text Title(TextView description) const;
  Text Footer() const;
  // Returns a complete table, heading row included, not a row to append.
  Text TSQLSummaryRow(std::int32_t id, TextView severity, TextView pagination) const;

  struct Captions {
    Text Message, ObjectsUsing, ID, Severity;
  };

 private:
  static std::span<const CaptionEntry<Captions>> Table();
  Captions captions_;
};

}  // namespace vossary

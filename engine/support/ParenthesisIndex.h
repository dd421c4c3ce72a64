#pragma once
// The parentheses of one text matched in a single pass, and where its "]"
// stand. The analysis of a sub-query nested N deep asks at every level
// where that level's group closes; scanned afresh each time, each question
// read the whole inner text and time grew with the square of N. A "(" or
// "[" that nothing closes cost the same: every statement after it asked
// again and read to the end of the batch. While an index's Scope is open,
// FindMatchingClose and FindClosingBracket answer a question about the
// index's text from the index. The pass reads only as far as the questions
// reach, and never a character twice.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Text.h"

namespace fendrake {

using platform::TextView;

class ParenthesisIndex {
 public:
  // The text must outlive the index and stay as it is.
  explicit ParenthesisIndex(TextView text);

  // What FindMatchingClose(view, openIndex, '(', ')', &lastClose) gives,
  // for a view into the text whose "(" at openIndex stands outside the
  // literals and quoted or bracketed names that the pass finds: true, and
  // the two answers. False when the index cannot tell (the view lies
  // elsewhere, or the "(" is no group of the text as the pass reads it).
  bool Find(TextView view, size_t openIndex, size_t& match, size_t& lastClose);

  // What view.find(']', from) gives, for a view into the text: true and
  // that answer; false when the view lies elsewhere.
  bool FindBracket(TextView view, size_t from, size_t& close);

  // The index of the innermost open scope on this thread, or nullptr.
  static ParenthesisIndex* Current();
  // The index of the innermost open scope whose text holds the view, or
  // nullptr: FindMatchingClose and FindClosingBracket ask it.
  static ParenthesisIndex* Covering(TextView view);

  // Makes an index the current one while the scope lives; the scopes
  // around it stay open for views into their own texts.
  class Scope {
   public:
    explicit Scope(ParenthesisIndex& index);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    friend class ParenthesisIndex;
    ParenthesisIndex& index_;
    Scope* previous_;
  };

 private:
  static constexpr uint32_t kOpen = UINT32_MAX;

  // One step of the pass: the next parenthesis or quoted unit at or after
  // read_ (to the text's end when none is left).
  void Step();
  bool Covers(TextView view) const;
  size_t LastCloseBetween(size_t after, size_t before) const;

  TextView text_;
  bool usable_;
  size_t read_ = 0;
  // The "(" outside quoted units in the order read, the ")" that closes
  // each (kOpen while none has), the ")" read, and the groups still open.
  std::vector<uint32_t> opens_;
  std::vector<uint32_t> closeOf_;
  std::vector<uint32_t> closes_;
  std::vector<uint32_t> stack_;
  // Every "]" of the text, found at the first question about one.
  std::optional<std::vector<uint32_t>> brackets_;
};

// An index of a text and its scope at once, for a step that reads the
// statements of one text in turn. The text must stay as it is while the
// scope lives.
class IndexedTextScope {
 public:
  explicit IndexedTextScope(TextView text) : index_(text), scope_(index_) {}

 private:
  ParenthesisIndex index_;
  ParenthesisIndex::Scope scope_;
};

}  // namespace fendrake

#include "engine/support/ParenthesisIndex.h"

#include <algorithm>

namespace fendrake {
namespace {

thread_local ParenthesisIndex::Scope* tInnermost = nullptr;

// What the pass stops at: the parentheses and what opens a literal or a
// quoted or bracketed name, as FindMatchingClose reads them.
constexpr TextView kMarks = U"()'\"[";

}  // namespace

ParenthesisIndex::ParenthesisIndex(TextView text) : text_(text), usable_(text.size() < kOpen) {}

ParenthesisIndex* ParenthesisIndex::Current() { return tInnermost == nullptr ? nullptr : &tInnermost->index_; }

ParenthesisIndex* ParenthesisIndex::Covering(TextView view) {
  for (Scope* scope = tInnermost; scope != nullptr; scope = scope->previous_) {
    if (scope->index_.Covers(view)) return &scope->index_;
  }
  return nullptr;
}

ParenthesisIndex::Scope::Scope(ParenthesisIndex& index) : index_(index), previous_(tInnermost) { tInnermost = this; }

ParenthesisIndex::Scope::~Scope() { tInnermost = previous_; }

bool ParenthesisIndex::Covers(TextView view) const {
  const char32_t* begin = text_.data();
  return view.data() >= begin && view.data() + view.size() <= begin + text_.size();
}

void ParenthesisIndex::Step() {
  const size_t at = text_.find_first_of(kMarks, read_);
  if (at == TextView::npos) {
    read_ = text_.size();
    return;
  }
  const auto position = static_cast<uint32_t>(at);
  switch (text_[at]) {
    case U'(':
      stack_.push_back(static_cast<uint32_t>(opens_.size()));
      opens_.push_back(position);
      closeOf_.push_back(kOpen);
      read_ = at + 1;
      return;
    case U')':
      closes_.push_back(position);
      if (!stack_.empty()) {
        closeOf_[stack_.back()] = position;
        stack_.pop_back();
      }
      read_ = at + 1;
      return;
    default: {
      // A unit that does not close runs to the text's end.
      const char32_t closing = text_[at] == U'[' ? U']' : text_[at];
      const size_t end = text_.find(closing, at + 1);
      read_ = end == TextView::npos ? text_.size() : end + 1;
    }
  }
}

// The last ")" read after one place and before another, npos when none.
size_t ParenthesisIndex::LastCloseBetween(size_t after, size_t before) const {
  const auto past = std::lower_bound(closes_.begin(), closes_.end(), before);
  if (past == closes_.begin() || *(past - 1) <= after) return TextView::npos;
  return *(past - 1);
}

bool ParenthesisIndex::Find(TextView view, size_t openIndex, size_t& match, size_t& lastClose) {
  if (!usable_ || openIndex >= view.size() || !Covers(view)) return false;
  const size_t start = static_cast<size_t>(view.data() - text_.data());
  const size_t open = start + openIndex;
  const size_t end = start + view.size();
  while (read_ <= open) Step();
  const auto found = std::lower_bound(opens_.begin(), opens_.end(), open);
  if (found == opens_.end() || *found != open) return false;
  // A scan from that "(" reads the text as the pass does: inside the view
  // the group closes where the pass closes it.
  const auto group = static_cast<size_t>(found - opens_.begin());
  while (closeOf_[group] == kOpen && read_ < end) Step();
  const uint32_t close = closeOf_[group];
  if (close != kOpen && close < end) {
    match = lastClose = close;
  } else {
    match = TextView::npos;
    lastClose = LastCloseBetween(open, end);
  }
  match = match == TextView::npos ? match : match - start;
  lastClose = lastClose == TextView::npos ? lastClose : lastClose - start;
  return true;
}

bool ParenthesisIndex::FindBracket(TextView view, size_t from, size_t& close) {
  if (!usable_ || !Covers(view)) return false;
  if (!brackets_) {
    brackets_.emplace();
    for (size_t at = text_.find(U']'); at != TextView::npos; at = text_.find(U']', at + 1)) {
      brackets_->push_back(static_cast<uint32_t>(at));
    }
  }
  const size_t start = static_cast<size_t>(view.data() - text_.data());
  const size_t end = start + view.size();
  const auto found = std::lower_bound(brackets_->begin(), brackets_->end(), start + std::min(from, view.size()));
  close = found == brackets_->end() || *found >= end ? TextView::npos : *found - start;
  return true;
}

}  // namespace fendrake

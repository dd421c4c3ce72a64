#pragma once
// Cuts the text of one source file into the batches of the engine dialect:
// GO lines for the SQL Server dialects and SQL Anywhere; for Firebird, SET
// TERM lines and then every statement at the terminator in force. A
// separator inside a "/* ... */" comment does not cut, nor does a SET TERM
// line or a terminator inside a string literal or a line comment.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/support/Batch.h"
#include "engine/support/BlockCommentSpans.h"
#include "platform/Text.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

// Progress of a split; the generator relays it as its own Status event.
class BatchesEvents {
 public:
  virtual ~BatchesEvents() = default;
  virtual void Status(const Text& text) {}
};

class Batches {
 public:
  // Fixes the statement mode from the engine dialect of this moment.
  Batches();

  void SetEvents(BatchesEvents* events) { events_ = events; }

  // Empties the list and fills it with the pieces of the text; the file
  // name is used only in log lines.
  void Split(TextView input, TextView fileName);
  // The same, keeping the given text instead of a copy of it.
  void Split(Text&& input, TextView fileName);

  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  const std::vector<BatchPtr>& Items() const { return items_; }
  // The batches in order, the list left empty: a reader that takes each
  // once lets it go when done, rather than holding every piece of a large
  // file until the last is read. The list lets go of the file's text too:
  // the taken batches alone hold it.
  std::vector<BatchPtr> TakeItems();
  // A missing key gives a new empty batch that the list does not hold.
  BatchPtr Item(TextView key) const;
  bool Exists(TextView key) const;
  void Remove(TextView key);
  void RemoveAll();
  // The SQL of every batch in order, with nothing between them.
  Text Join() const;

  const Text& SourceText() const { return *sourceText_; }
  bool StatementMode() const { return statementMode_; }

 private:
  void SplitAtSeparators(const Text& pattern, const Text& fileName);
  void Add(TextView piece, TextView separator, const Text& terminator, const Text& fileName, size_t pieceNumber);
  void AddStatements(TextView piece, const Text& terminator, const Text& fileName, size_t pieceNumber);
  void AddItem(TextView sql, TextView separator);
  void RaiseStatus(const Text& text);
  void ReportProgress(size_t i, size_t total, const Text& statusHead, const Text& logHead, const Text& logTail);

  bool statementMode_ = false;
  BatchesEvents* events_ = nullptr;
  // Shared with the batches, which view it.
  std::shared_ptr<const Text> sourceText_ = std::make_shared<const Text>();
  std::vector<BatchPtr> items_;
  std::unordered_map<Text, size_t> index_;
};

}  // namespace fendrake

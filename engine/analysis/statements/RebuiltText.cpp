#include "engine/analysis/statements/RebuiltText.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/support/ScanText.h"

namespace fendrake {

namespace {

// Lengths stop here: «SET @v = @v + @v» doubles a text with each step.
constexpr size_t kLongest = static_cast<size_t>(1) << 60;
constexpr size_t kEdge = RebuiltText::kEdge;

size_t Sum(size_t a, size_t b) { return std::min(kLongest, a + b); }

}  // namespace

// Up to kEdge characters, kept in place: every node keeps four of them.
class EdgeText {
 public:
  TextView View() const { return {chars_.data(), size_}; }
  bool Full() const { return size_ == kEdge; }
  // Adds after the characters held, or before them, as many of more's first
  // (or last) characters as there is room for.
  void Append(TextView more) {
    const size_t count = std::min(kEdge - size_, more.size());
    std::copy_n(more.begin(), count, chars_.begin() + static_cast<std::ptrdiff_t>(size_));
    size_ += count;
  }
  void Prepend(TextView more) {
    const size_t count = std::min(kEdge - size_, more.size());
    std::copy_backward(chars_.begin(), chars_.begin() + static_cast<std::ptrdiff_t>(size_),
                       chars_.begin() + static_cast<std::ptrdiff_t>(size_ + count));
    std::copy_n(more.end() - static_cast<std::ptrdiff_t>(count), count, chars_.begin());
    size_ += count;
  }

 private:
  std::array<char32_t, kEdge> chars_{};
  size_t size_ = 0;
};

// How a text begins and ends: its first and last kEdge characters, the
// blanks at either end, and the kEdge characters after the leading blanks
// and before the trailing ones.
struct RebuiltText::Edges {
  size_t Length = 0;
  size_t Leading = 0;
  size_t Trailing = 0;
  EdgeText Head;
  EdgeText Tail;
  EdgeText AfterLeading;
  EdgeText BeforeTrailing;

  bool AllBlank() const { return Leading >= Length; }
};

// Every node has two pieces or more, or one stretch: a text written out
// then visits fewer nodes than it writes characters. It keeps its edges
// for the texts that share it.
struct RebuiltText::Node {
  std::vector<Piece> Pieces;
  Edges Ends;

  Node() = default;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  // A chain of links is as deep as it is long: the nodes it alone holds go
  // one after another, not each inside the one before.
  ~Node() {
    std::vector<std::shared_ptr<const Node>> going;
    const auto take = [&going](std::vector<Piece>& pieces) {
      for (Piece& piece : pieces) {
        if (piece.Shared) going.push_back(std::move(piece.Shared));
      }
    };
    take(Pieces);
    while (!going.empty()) {
      std::shared_ptr<const Node> node = std::move(going.back());
      going.pop_back();
      // Nodes are made and shared by one reader, on one thread.
      if (node.use_count() == 1) take(const_cast<Node&>(*node).Pieces);
    }
  }
};

RebuiltText::Edges RebuiltText::EdgesOf(const Piece& piece) {
  if (piece.Shared) return piece.Shared->Ends;
  const TextView text = piece.Stretch;
  Edges edges;
  edges.Length = text.size();
  edges.Leading = CountBlanks(text);
  const size_t last = text.find_last_not_of(kBlank);
  edges.Trailing = last == TextView::npos ? text.size() : text.size() - last - 1;
  edges.Head.Append(text);
  edges.Tail.Prepend(text);
  if (!edges.AllBlank()) {
    edges.AfterLeading.Append(text.substr(edges.Leading));
    edges.BeforeTrailing.Prepend(text.substr(0, last + 1));
  }
  return edges;
}

RebuiltText::Edges RebuiltText::Joined(const std::vector<Piece>& pieces) {
  Edges all;
  bool leading = true;
  for (const Piece& piece : pieces) {
    const Edges part = EdgesOf(piece);
    all.Length = Sum(all.Length, part.Length);
    all.Head.Append(part.Head.View());
    if (!leading) {
      all.AfterLeading.Append(part.Head.View());
    } else if (part.AllBlank()) {
      all.Leading = Sum(all.Leading, part.Length);
    } else {
      all.Leading = Sum(all.Leading, part.Leading);
      all.AfterLeading = part.AfterLeading;
      leading = false;
    }
  }
  // A text of blanks alone has no characters between its blanks.
  bool trailing = !leading;
  if (leading) all.Trailing = all.Length;
  for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
    if (all.Tail.Full() && !trailing && all.BeforeTrailing.Full()) break;
    const Edges part = EdgesOf(*piece);
    all.Tail.Prepend(part.Tail.View());
    if (leading) continue;
    if (!trailing) {
      all.BeforeTrailing.Prepend(part.Tail.View());
    } else if (part.AllBlank()) {
      all.Trailing = Sum(all.Trailing, part.Length);
    } else {
      all.Trailing = Sum(all.Trailing, part.Trailing);
      all.BeforeTrailing = part.BeforeTrailing;
      trailing = false;
    }
  }
  return all;
}

size_t RebuiltText::size() const { return node_ ? node_->Ends.Length : 0; }

Text RebuiltText::Ends() const {
  if (!node_ || node_->Ends.AllBlank()) return {};
  const Edges& edges = node_->Ends;
  const size_t trimmed = edges.Length - edges.Leading - edges.Trailing;
  if (trimmed <= kEdge) return Text(edges.AfterLeading.View().substr(0, trimmed));
  return Text(edges.AfterLeading.View()) + Text(edges.BeforeTrailing.View());
}

bool RebuiltText::WriteTo(Text& out, size_t room) const {
  if (!node_) return true;
  if (room == 0) return false;
  out.reserve(out.size() + std::min(room, size()));
  // The pieces still to write, innermost text last; a long chain of
  // assignments is as deep as it is long.
  std::vector<std::pair<const Node*, size_t>> open{{node_.get(), 0}};
  while (!open.empty()) {
    auto& [node, next] = open.back();
    if (next == node->Pieces.size()) {
      open.pop_back();
      continue;
    }
    const Piece& piece = node->Pieces[next++];
    if (piece.Shared) {
      open.emplace_back(piece.Shared.get(), 0);
      continue;
    }
    if (piece.Stretch.size() > room) return false;
    out += piece.Stretch;
    room -= piece.Stretch.size();
  }
  return true;
}

void RebuiltText::Builder::Append(TextView piece) {
  if (!piece.empty()) pieces_.push_back({piece, nullptr});
}

void RebuiltText::Builder::Append(const RebuiltText& text) {
  if (!text.empty()) pieces_.push_back({{}, text.node_});
}

RebuiltText RebuiltText::Builder::Done() {
  RebuiltText text;
  if (pieces_.size() == 1 && pieces_.front().Shared) {
    text.node_ = std::move(pieces_.front().Shared);
  } else if (!pieces_.empty()) {
    auto node = std::make_shared<Node>();
    node->Ends = Joined(pieces_);
    node->Pieces = std::move(pieces_);
    text.node_ = std::move(node);
  }
  pieces_.clear();
  return text;
}

}  // namespace fendrake

#pragma once
// Dynamic SQL as it is rebuilt: stretches of the batch and the rebuilt
// texts of other assignments, joined without copying them. A chain of N
// assignments «SET @v = @v + N'...'» shares each link's text with the next
// link, so rebuilding it costs a step per link, not the square of the
// text's length; only the text that an EXEC runs is written out.
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/Text.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

class RebuiltText {
  struct Node;
  struct Edges;
  // A stretch of text or a shared text, never empty.
  struct Piece {
    TextView Stretch;
    std::shared_ptr<const Node> Shared;
  };
  static Edges EdgesOf(const Piece& piece);
  static Edges Joined(const std::vector<Piece>& pieces);

 public:
  // The number of characters it stands for (it stops growing at a bound far
  // past what is ever written out).
  size_t size() const;
  bool empty() const { return size() == 0; }

  // Appends, in order, up to `room` characters to out, as whole pieces: a
  // piece that does not fit and everything after it are left out. False
  // when something was left out.
  bool WriteTo(Text& out, size_t room) const;

  // How the text, blanks at its ends trimmed, begins and ends, read without
  // writing it out: that text itself when it is at most kEdge characters
  // long, else its first kEdge characters followed by its last kEdge.
  Text Ends() const;
  static constexpr size_t kEdge = 8;

  // Joins pieces into a text. A stretch given must outlive every text built
  // from it (a view into the batch, a literal of the program).
  class Builder {
   public:
    void Append(TextView piece);
    void Append(const RebuiltText& text);
    RebuiltText Done();

   private:
    std::vector<Piece> pieces_;
  };

 private:
  std::shared_ptr<const Node> node_;
};

}  // namespace fendrake

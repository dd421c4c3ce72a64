#pragma once
// A page value made of text and of parts that are written only when the
// page is: the rows of a result set of very many columns go from the model
// to the file without ever being held as page text.
#include <functional>
#include <variant>
#include <vector>

#include "platform/Text.h"

namespace fendrake {

// Receives a page in order, a bounded stretch at a time.
using PageEmit = std::function<void(platform::TextView)>;
// Writes its part of a page to emit when the page is written.
using PageWriter = std::function<void(const PageEmit& emit)>;

class PageFragment {
 public:
  void Append(platform::TextView text);
  void AppendWriter(PageWriter writer);
  // No text and no writer.
  bool Empty() const;
  void Write(const PageEmit& emit) const;
  // The whole value as one text, for a page that is made in memory.
  platform::Text Joined() const;

 private:
  std::vector<std::variant<platform::Text, PageWriter>> parts_;
};

}  // namespace fendrake

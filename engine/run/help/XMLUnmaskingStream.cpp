#include "engine/run/help/XMLUnmaskingStream.h"

#include <algorithm>

#include "engine/support/Masking.h"

namespace fendrake {
namespace {

// Every mask UnmaskLettersUtf8 undoes (three bytes in UTF-8) begins so.
constexpr char kMaskLead = '\xEE';
constexpr size_t kMaskBytes = 3;

}  // namespace

// Most of the document holds no mask: the bytes between masks go out from
// where they are, and each mask is undone on its own.
void XMLUnmaskingStream::Write(std::string_view piece) {
  while (!piece.empty()) {
    if (pending_.empty()) {
      const size_t plain = std::min(piece.find(kMaskLead), piece.size());
      out_.write(piece.data(), static_cast<std::streamsize>(plain));
      piece.remove_prefix(plain);
      if (piece.empty()) return;
    }
    const size_t taken = std::min(piece.size(), kMaskBytes - pending_.size());
    pending_.append(piece.substr(0, taken));
    piece.remove_prefix(taken);
    const size_t held = UnmaskLettersUtf8(pending_);
    out_.write(pending_.data(), static_cast<std::streamsize>(pending_.size() - held));
    pending_.erase(0, pending_.size() - held);
  }
}

void XMLUnmaskingStream::Finish() {
  out_ << pending_;
  pending_.clear();
}

}  // namespace fendrake

#include "platform/FileReplacementStream.h"

#include <string_view>

namespace platform {

FileReplacementStream::Buffer::Buffer(FileReplacement& file) : file_(file) {
  setp(bytes_.data(), bytes_.data() + bytes_.size());
}

bool FileReplacementStream::Buffer::Flush() {
  const bool written = file_.Write(std::string_view(pbase(), static_cast<std::size_t>(pptr() - pbase())));
  setp(bytes_.data(), bytes_.data() + bytes_.size());
  return written;
}

FileReplacementStream::Buffer::int_type FileReplacementStream::Buffer::overflow(int_type c) {
  if (!Flush()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize FileReplacementStream::Buffer::xsputn(const char_type* bytes, std::streamsize count) {
  if (count < static_cast<std::streamsize>(bytes_.size())) return std::streambuf::xsputn(bytes, count);
  if (!Flush() || !file_.Write(std::string_view(bytes, static_cast<std::size_t>(count)))) return 0;
  return count;
}

int FileReplacementStream::Buffer::sync() { return Flush() ? 0 : -1; }

FileReplacementStream::FileReplacementStream(const std::filesystem::path& target)
    : std::ostream(nullptr), file_(target), buffer_(file_) {
  rdbuf(&buffer_);
  if (!file_.Good()) setstate(std::ios::badbit);
}

bool FileReplacementStream::Commit() {
  flush();
  return good() && buffer_.Flush() && file_.Commit();
}

}  // namespace platform

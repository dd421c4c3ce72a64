#include "engine/support/ProtectedSecret.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace fendrake {
namespace {

using Key = std::vector<unsigned char>;

bool SodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// A key file must be exactly one key long and readable by its owner only.
// O_NONBLOCK: a FIFO in its place is refused below instead of waiting for
// a writer.
std::optional<Key> ReadKey(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat info{};
  Key key(crypto_secretbox_KEYBYTES);
  const bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 077) == 0 &&
                  info.st_uid == ::geteuid() &&
                  ::read(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
  ::close(fd);
  if (!ok) return std::nullopt;
  return key;
}

std::optional<Key> CreateKey(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return std::nullopt;
  Key key(crypto_secretbox_KEYBYTES);
  crypto_secretbox_keygen(key.data());
  const bool ok = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
  ::close(fd);
  if (!ok) {
    std::filesystem::remove(file, ec);
    return std::nullopt;
  }
  return key;
}

std::string Base64(const std::vector<unsigned char>& bytes) {
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  out.resize(std::char_traits<char>::length(out.c_str()));
  return out;
}

std::optional<std::vector<unsigned char>> FromBase64(const std::string& text) {
  std::vector<unsigned char> out(text.size());
  size_t length = 0;
  if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &length, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0) {
    return std::nullopt;
  }
  out.resize(length);
  return out;
}

}  // namespace

std::filesystem::path DefaultSecretKeyFile() {
  if (const char* file = std::getenv("CARTALUNE_KEY_FILE"); file && *file) return file;
  std::filesystem::path base;
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) {
    base = config;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::filesystem::path(home) / ".config";
  } else {
    base = std::filesystem::temp_directory_path();
  }
  return base / "veltrane" / "cartalune.key";
}

bool IsProtectedSecret(platform::TextView value) {
  return value.substr(0, std::char_traits<char32_t>::length(kProtectedSecretMarker)) == kProtectedSecretMarker;
}

std::optional<platform::Text> ProtectSecret(platform::TextView plain, const std::filesystem::path& keyFile) {
  if (!SodiumReady()) return std::nullopt;
  auto key = ReadKey(keyFile);
  if (!key) key = CreateKey(keyFile);
  if (!key) return std::nullopt;
  const std::string message = platform::ToUtf8(plain);
  std::vector<unsigned char> sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size());
  randombytes_buf(sealed.data(), crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(sealed.data() + crypto_secretbox_NONCEBYTES,
                        reinterpret_cast<const unsigned char*>(message.data()), message.size(), sealed.data(),
                        key->data());
  sodium_memzero(key->data(), key->size());
  return platform::Text(kProtectedSecretMarker) + platform::FromUtf8(Base64(sealed));
}

std::optional<platform::Text> UnprotectSecret(platform::TextView sealed, const std::filesystem::path& keyFile) {
  if (!IsProtectedSecret(sealed) || !SodiumReady()) return std::nullopt;
  const auto bytes =
      FromBase64(platform::ToUtf8(sealed.substr(std::char_traits<char32_t>::length(kProtectedSecretMarker))));
  if (!bytes || bytes->size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) return std::nullopt;
  auto key = ReadKey(keyFile);
  if (!key) return std::nullopt;
  std::string message(bytes->size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
  const int rc = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(message.data()),
                                            bytes->data() + crypto_secretbox_NONCEBYTES,
                                            bytes->size() - crypto_secretbox_NONCEBYTES, bytes->data(), key->data());
  sodium_memzero(key->data(), key->size());
  if (rc != 0) return std::nullopt;
  platform::Text out = platform::FromUtf8(message);
  sodium_memzero(message.data(), message.size());
  return out;
}

}  // namespace fendrake

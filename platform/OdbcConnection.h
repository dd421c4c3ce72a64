#pragma once
// A connection to a database through the unixODBC driver manager, with the
// driver manager's wide calls: statements with bound "?" parameters, rows
// read whole by column name as Text. Failures raise EngineError with the
// SQLSTATE and the driver's text; neither the connection string nor a
// secret value of it ever appears in an error.
#include <memory>
#include <utility>
#include <vector>

#include "platform/QueryRow.h"
#include "platform/Text.h"

namespace platform {

// "KEY=value;..." with a value that holds ";", "=", a brace or blanks at
// its ends in braces (a "}" inside doubled), so a value cannot start a
// further keyword. Secret values (passwords) are remembered as they stand
// in the string, so that errors can leave them out.
class OdbcConnectionString {
 public:
  void Add(TextView key, TextView value, bool secret = false);
  const Text& Value() const { return text_; }
  // The text with the whole string replaced by "****", and each secret
  // where it stands in the string ("PWD=value") by "PWD=****". Only there:
  // a short password ("e") is no reason to mask every "e" of a message.
  Text Redacted(TextView text) const;

 private:
  struct Secret {
    Text Stated;  // "PWD={value}" as in the string
    Text Masked;  // "PWD=****"
  };
  Text text_;
  std::vector<Secret> secrets_;
};

// Error number of an ODBC failure (the object-error range, as the data
// access objects raised theirs).
inline constexpr int32_t kErrOdbc = static_cast<int32_t>(0x80040E14u);

class OdbcConnection {
 public:
  OdbcConnection();
  ~OdbcConnection();
  OdbcConnection(const OdbcConnection&) = delete;
  OdbcConnection& operator=(const OdbcConnection&) = delete;

  // Seconds each query may take before the driver gives up (SQLSTATE
  // HYT00/HYT01 is then raised), and the login too, though never more than
  // kMaxLoginSeconds; 0: queries take the driver's own limit. Set before
  // Connect.
  void SetTimeLimit(unsigned seconds) { timeLimit_ = seconds; }
  static constexpr unsigned kMaxLoginSeconds = 30;

  void Connect(const OdbcConnectionString& connection);
  void Disconnect();
  bool Connected() const;

  // Runs one statement and returns the rows of its first result (none for
  // a statement without one).
  QueryRows Query(TextView sql, const QueryParameters& parameters = {});

  // A value longer than this many characters raises instead of growing
  // without bound.
  static constexpr size_t kMaxValueLength = size_t{64} << 20;

 private:
  struct Handles;
  std::unique_ptr<Handles> handles_;
  unsigned timeLimit_ = 0;
};

}  // namespace platform

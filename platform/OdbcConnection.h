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
// further keyword. Secret values
// (passwords) are remembered so that errors can leave them out.
class OdbcConnectionString {
 public:
  void Add(TextView key, TextView value, bool secret = false);
  const Text& Value() const { return text_; }
  // The text with every secret value and the whole string replaced by
  // "****".
  Text Redacted(TextView text) const;

 private:
  Text text_;
  std::vector<Text> secrets_;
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
};

}  // namespace platform

#include "platform/OdbcConnection.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <algorithm>

#include "platform/EngineError.h"

namespace platform {
namespace {

static_assert(sizeof(SQLWCHAR) == 2, "the driver manager's wide calls take UTF-16");

using Wide = std::vector<SQLWCHAR>;

// UTF-16 with a terminating zero.
Wide ToWide(TextView text) {
  Wide out;
  out.reserve(text.size() + 1);
  for (char32_t c : text) {
    if (c >= 0x10000 && c <= 0x10FFFF) {
      c -= 0x10000;
      out.push_back(static_cast<SQLWCHAR>(0xD800 + (c >> 10)));
      out.push_back(static_cast<SQLWCHAR>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<SQLWCHAR>(c > 0x10FFFF ? 0xFFFD : c));
    }
  }
  out.push_back(0);
  return out;
}

void AppendUtf16(Text& out, const SQLWCHAR* units, size_t count, char16_t& pendingHigh) {
  for (size_t i = 0; i < count; ++i) {
    const char16_t u = units[i];
    if (pendingHigh) {
      if (u >= 0xDC00 && u <= 0xDFFF) {
        out.push_back(0x10000 + ((char32_t(pendingHigh) - 0xD800) << 10) + (u - 0xDC00));
        pendingHigh = 0;
        continue;
      }
      out.push_back(0xFFFD);
      pendingHigh = 0;
    }
    if (u >= 0xD800 && u <= 0xDBFF) {
      pendingHigh = u;
    } else {
      out.push_back(u >= 0xDC00 && u <= 0xDFFF ? 0xFFFD : u);
    }
  }
}

Text FromWide(const SQLWCHAR* units, size_t count) {
  Text out;
  char16_t high = 0;
  AppendUtf16(out, units, count, high);
  if (high) out.push_back(0xFFFD);
  return out;
}

bool Failed(SQLRETURN rc) { return rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO && rc != SQL_NO_DATA; }

// "SQLSTATE xxxxx: driver text" for every diagnostic record of a handle.
Text Diagnostics(SQLSMALLINT type, SQLHANDLE handle) {
  Text all;
  for (SQLSMALLINT record = 1; record <= 8; ++record) {
    SQLWCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLWCHAR message[1024] = {};
    SQLSMALLINT length = 0;
    const SQLRETURN rc = SQLGetDiagRecW(type, handle, record, state, &native, message, 1024, &length);
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) break;
    if (!all.empty()) all += U"\r\n";
    const size_t shown = std::min<size_t>(std::max<SQLSMALLINT>(length, 0), 1023);
    all += U"SQLSTATE " + FromWide(state, 5) + U": " + FromWide(message, shown);
  }
  return all.empty() ? T("unknown ODBC failure") : all;
}

[[noreturn]] void Raise(const char* call, SQLSMALLINT type, SQLHANDLE handle, const OdbcConnectionString* redact) {
  Text text = Diagnostics(type, handle);
  if (redact) text = redact->Redacted(text);
  throw EngineError(kErrOdbc, T("OdbcConnection::") + T(call), text);
}

struct Statement {
  SQLHSTMT handle = SQL_NULL_HSTMT;
  ~Statement() {
    if (handle != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, handle);
  }
};

// Reads one column of the current row whole, chunk by chunk.
std::optional<Text> ReadValue(SQLHSTMT stmt, SQLUSMALLINT column) {
  constexpr SQLLEN kChunkUnits = 8192;
  std::vector<SQLWCHAR> buffer(kChunkUnits + 1);
  Text value;
  char16_t high = 0;
  for (;;) {
    SQLLEN indicator = 0;
    const SQLRETURN rc = SQLGetData(stmt, column, SQL_C_WCHAR, buffer.data(),
                                    static_cast<SQLLEN>(buffer.size() * sizeof(SQLWCHAR)), &indicator);
    if (rc == SQL_NO_DATA) break;
    if (Failed(rc)) Raise("Query", SQL_HANDLE_STMT, stmt, nullptr);
    if (indicator == SQL_NULL_DATA) return std::nullopt;
    size_t units = kChunkUnits;
    if (indicator != SQL_NO_TOTAL && indicator >= 0) {
      units = std::min<size_t>(static_cast<size_t>(indicator) / sizeof(SQLWCHAR), kChunkUnits);
    }
    AppendUtf16(value, buffer.data(), units, high);
    if (value.size() > OdbcConnection::kMaxValueLength) {
      throw EngineError(kErrOdbc, T("OdbcConnection::Query"), T("A value is longer than the engine reads."));
    }
    if (rc == SQL_SUCCESS) break;
  }
  if (high) value.push_back(0xFFFD);
  return value;
}

std::vector<Text> ColumnNames(SQLHSTMT stmt, SQLSMALLINT count) {
  std::vector<Text> names;
  for (SQLSMALLINT i = 1; i <= count; ++i) {
    SQLWCHAR name[512] = {};
    SQLSMALLINT length = 0, type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    if (Failed(SQLDescribeColW(stmt, i, name, 512, &length, &type, &size, &digits, &nullable))) {
      Raise("Query", SQL_HANDLE_STMT, stmt, nullptr);
    }
    names.push_back(FromWide(name, std::min<size_t>(std::max<SQLSMALLINT>(length, 0), 511)));
  }
  return names;
}

}  // namespace

void OdbcConnectionString::Add(TextView key, TextView value, bool secret) {
  // Braces only where a value needs them: some drivers take a braced value
  // literally.
  const bool braced = value.find_first_of(U";{}=") != TextView::npos || (!value.empty() && (value.front() == U' ' || value.back() == U' '));
  const Text stated = Text(key) + U"=" + (braced ? U"{" + ReplaceAll(value, U"}", U"}}") + U"}" : Text(value));
  text_ += stated + U";";
  if (secret && !value.empty()) secrets_.push_back({stated, Text(key) + U"=****"});
}

Text OdbcConnectionString::Redacted(TextView text) const {
  Text out = text_.empty() ? Text(text) : ReplaceAll(text, text_, U"****");
  for (const auto& secret : secrets_) out = ReplaceAll(out, secret.Stated, secret.Masked);
  return out;
}

struct OdbcConnection::Handles {
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  bool connected = false;
};

OdbcConnection::OdbcConnection() : handles_(std::make_unique<Handles>()) {
  if (Failed(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &handles_->env))) {
    throw EngineError(kErrOdbc, T("OdbcConnection"), T("The ODBC driver manager could not be started."));
  }
  SQLSetEnvAttr(handles_->env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
}

OdbcConnection::~OdbcConnection() {
  Disconnect();
  if (handles_->env != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, handles_->env);
}

void OdbcConnection::Connect(const OdbcConnectionString& connection) {
  Disconnect();
  if (Failed(SQLAllocHandle(SQL_HANDLE_DBC, handles_->env, &handles_->dbc))) {
    Raise("Connect", SQL_HANDLE_ENV, handles_->env, &connection);
  }
  const SQLULEN loginLimit = timeLimit_ > 0 ? std::min(timeLimit_, kMaxLoginSeconds) : kMaxLoginSeconds;
  SQLSetConnectAttr(handles_->dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(loginLimit), 0);
  if (timeLimit_ > 0) {
    SQLSetConnectAttr(handles_->dbc, SQL_ATTR_CONNECTION_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN{timeLimit_}), 0);
  }
  Wide text = ToWide(connection.Value());
  SQLSMALLINT outLength = 0;
  const SQLRETURN rc = SQLDriverConnectW(handles_->dbc, nullptr, text.data(), SQL_NTS, nullptr, 0, &outLength,
                                         SQL_DRIVER_NOPROMPT);
  std::fill(text.begin(), text.end(), SQLWCHAR{0});
  if (Failed(rc)) {
    try {
      Raise("Connect", SQL_HANDLE_DBC, handles_->dbc, &connection);
    } catch (...) {
      SQLFreeHandle(SQL_HANDLE_DBC, handles_->dbc);
      handles_->dbc = SQL_NULL_HDBC;
      throw;
    }
  }
  handles_->connected = true;
}

void OdbcConnection::Disconnect() {
  if (handles_->dbc == SQL_NULL_HDBC) return;
  if (handles_->connected) SQLDisconnect(handles_->dbc);
  SQLFreeHandle(SQL_HANDLE_DBC, handles_->dbc);
  handles_->dbc = SQL_NULL_HDBC;
  handles_->connected = false;
}

bool OdbcConnection::Connected() const { return handles_->connected; }

QueryRows OdbcConnection::Query(TextView sql, const QueryParameters& parameters) {
  if (!handles_->connected) {
    throw EngineError(kErrOdbc, T("OdbcConnection::Query"), T("The connection is not open."));
  }
  Statement stmt;
  if (Failed(SQLAllocHandle(SQL_HANDLE_STMT, handles_->dbc, &stmt.handle))) {
    Raise("Query", SQL_HANDLE_DBC, handles_->dbc, nullptr);
  }
  if (timeLimit_ > 0) {
    SQLSetStmtAttr(stmt.handle, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN{timeLimit_}), 0);
  }
  Wide sqlText = ToWide(sql);
  if (Failed(SQLPrepareW(stmt.handle, sqlText.data(), SQL_NTS))) Raise("Query", SQL_HANDLE_STMT, stmt.handle, nullptr);
  // The buffers live until the statement has run.
  std::vector<Wide> buffers;
  std::vector<SQLLEN> indicators(parameters.size());
  buffers.reserve(parameters.size());
  for (size_t i = 0; i < parameters.size(); ++i) {
    buffers.push_back(parameters[i] ? ToWide(*parameters[i]) : Wide{0});
    const SQLULEN units = std::max<size_t>(buffers[i].size() - 1, 1);
    indicators[i] = parameters[i] ? static_cast<SQLLEN>((buffers[i].size() - 1) * sizeof(SQLWCHAR)) : SQL_NULL_DATA;
    const SQLSMALLINT sqlType = units > 4000 ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
    if (Failed(SQLBindParameter(stmt.handle, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_WCHAR, sqlType,
                                units, 0, buffers[i].data(),
                                static_cast<SQLLEN>(buffers[i].size() * sizeof(SQLWCHAR)), &indicators[i]))) {
      Raise("Query", SQL_HANDLE_STMT, stmt.handle, nullptr);
    }
  }
  const SQLRETURN rc = SQLExecute(stmt.handle);
  if (Failed(rc)) Raise("Query", SQL_HANDLE_STMT, stmt.handle, nullptr);
  QueryRows rows;
  SQLSMALLINT count = 0;
  if (rc == SQL_NO_DATA || Failed(SQLNumResultCols(stmt.handle, &count)) || count <= 0) return rows;
  auto names = std::make_shared<const std::vector<Text>>(ColumnNames(stmt.handle, count));
  for (;;) {
    const SQLRETURN fetched = SQLFetch(stmt.handle);
    if (fetched == SQL_NO_DATA) break;
    if (Failed(fetched)) Raise("Query", SQL_HANDLE_STMT, stmt.handle, nullptr);
    std::vector<std::optional<Text>> values;
    values.reserve(count);
    for (SQLSMALLINT c = 1; c <= count; ++c) values.push_back(ReadValue(stmt.handle, static_cast<SQLUSMALLINT>(c)));
    rows.emplace_back(names, std::move(values));
  }
  return rows;
}

}  // namespace platform

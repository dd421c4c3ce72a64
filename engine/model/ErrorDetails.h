#pragma once
// A list of errors: the errors one object raises (its RaiseErrors), or the
// catalogue of system messages of a run. No "dbo." retry.
#include <memory>
#include <string_view>

#include "engine/model/ErrorDetail.h"
#include "engine/model/KeyedCollection.h"

namespace fendrake {

struct ErrorDetailsPolicy : KeyedDefaults<ErrorDetail> {
  static constexpr std::string_view kClassName = "ErrorDetails";
  static constexpr std::string_view kCopyOperation = "AddError";
  static constexpr std::string_view kElementName = "Error";
  // Only the key is set; the caller fills in the rest.
  static void OnAdd(ErrorDetail&, const platform::Text&) {}
  static void OnRename(ErrorDetail&, const platform::Text&) {}
  static MemberPtr Copy(ErrorDetail& from) { return ErrorDetail::CopyOf(from); }
};

class ErrorDetails : public KeyedCollection<ErrorDetail, ErrorDetailsPolicy> {
 public:
  // A catalogue message is added keyed (it gets a running number and so a
  // page); a raised error is not. The counter counts both.
  ErrorDetailPtr Add(TextView name, bool keyed);
  ErrorDetailPtr AddError(const ErrorDetailPtr& input) { return AddCopy(input); }

  // Adds the errors the code raises, read by the engine dialect's scanner.
  void ParseDetails(TextView objectName, TextView code);
  // RAISERROR statements of the SQL Server dialects and SQL Anywhere.
  void ParseTSQLDetails(TextView objectName, TextView code);
  // EXCEPTION statements of Firebird.
  void ParseFirebirdDetails(TextView objectName, TextView code);

 private:
  void AddRaised(TextView key, const platform::Text& name, int32_t id, const platform::Text& text,
                 const platform::Text& severity, const platform::Text& state);
};

using ErrorDetailsPtr = std::shared_ptr<ErrorDetails>;

}  // namespace fendrake

#pragma once
// One row of a query's result: values by column name (ASCII case ignored),
// NULL kept apart from an empty text. The column names are shared by every
// row of one result.
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Text.h"

namespace platform {

class QueryRow {
 public:
  using Names = std::shared_ptr<const std::vector<Text>>;

  QueryRow(Names names, std::vector<std::optional<Text>> values);
  // Tests and fakes: a row from (column, value) pairs.
  QueryRow(std::initializer_list<std::pair<const char*, const char*>> fields);

  // The value of a column; NULL reads as an empty text. A column the row
  // lacks raises error 3265 ("Item cannot be found ...").
  const Text& Field(TextView column) const;
  bool IsNull(TextView column) const;
  bool Has(TextView column) const;
  const std::vector<Text>& Columns() const { return *names_; }

 private:
  const std::optional<Text>& Value(TextView column) const;

  Names names_;
  std::vector<std::optional<Text>> values_;
};

using QueryRows = std::vector<QueryRow>;

// The values bound to a statement's "?" markers, in order; nullopt binds
// NULL.
using QueryParameters = std::vector<std::optional<Text>>;

}  // namespace platform

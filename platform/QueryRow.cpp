/*
 * Keeps a row as two parallel lists, names and values, matched by index. Lookups scan the names in
 * order, and both Field and IsNull go through Value, so an unknown column throws from either; Has
 * is the check that does not.
 */
#include "platform/QueryRow.h"

#include "platform/EngineError.h"

namespace platform {
namespace {

constexpr int32_t kErrItemNotFound = 3265;

}  // namespace

QueryRow::QueryRow(Names names, std::vector<std::optional<Text>> values)
    : names_(std::move(names)), values_(std::move(values)) {
  // Three names with two values give a NULL third; surplus values are dropped. Value relies on
  // this to index without a check.
  values_.resize(names_->size());
}

QueryRow::QueryRow(std::initializer_list<std::pair<const char*, const char*>> fields) {
  auto names = std::make_shared<std::vector<Text>>();
  for (const auto& [column, value] : fields) {
    names->push_back(T(column));
    // A null pointer becomes NULL, while "" stays an empty text.
    values_.push_back(value ? std::optional<Text>(T(value)) : std::nullopt);
  }
  names_ = std::move(names);
}

const std::optional<Text>& QueryRow::Value(TextView column) const {
  for (size_t i = 0; i < names_->size(); ++i) {
    if (EqualsNoCase((*names_)[i], column)) return values_[i];
  }
  throw EngineError(kErrItemNotFound, T("QueryRow"),
                    T("Item cannot be found in the collection corresponding to the requested name or ordinal: ") +
                        Text(column));
}

const Text& QueryRow::Field(TextView column) const {
  // Static, because a reference to it is returned.
  static const Text kEmpty;
  const auto& value = Value(column);
  return value ? *value : kEmpty;
}

bool QueryRow::IsNull(TextView column) const { return !Value(column).has_value(); }

bool QueryRow::Has(TextView column) const {
  for (const auto& name : *names_) {
    if (EqualsNoCase(name, column)) return true;
  }
  return false;
}

}  // namespace platform

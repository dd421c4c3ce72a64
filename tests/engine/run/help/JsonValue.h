#pragma once
// A JSON value read from the browser's debugging messages: enough of JSON
// to find a field of an answer or an event, nothing more.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace browser {

class JsonValue {
 public:
  enum class Kind { Null, Bool, Number, String, Array, Object };

  // Nothing when text is not one JSON value.
  static std::optional<JsonValue> Parse(std::string_view text);

  Kind Type() const { return kind_; }
  // The member of that name, or a null value.
  const JsonValue& operator[](const std::string& name) const;
  const std::vector<JsonValue>& Items() const { return items_; }
  // The text of a string, else "".
  const std::string& Text() const { return text_; }
  double Number() const { return number_; }
  bool Bool() const { return kind_ == Kind::Bool && number_ != 0; }
  bool IsNull() const { return kind_ == Kind::Null; }

 private:
  friend class JsonReader;
  Kind kind_ = Kind::Null;
  double number_ = 0;
  std::string text_;
  std::vector<JsonValue> items_;
  std::map<std::string, JsonValue> members_;
};

// text as a JSON string literal, quotes included.
std::string JsonString(std::string_view text);

}  // namespace browser

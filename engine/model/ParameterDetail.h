#pragma once
// One parameter of a procedure, function or report query, or one returned
// column / external-function argument (IsColumn), which writes less XML.
#include <memory>

#include "engine/model/RareText.h"
#include "platform/Text.h"
#include "platform/XmlNode.h"

namespace fendrake {

using platform::Text;

class ParameterDetail {
 public:
  Text Name;  // without a leading "@"
  // Most parameters of a large project have neither.
  RareText Description;
  Text CollectionKey;
  Text DataType;
  RareText Default;
  bool Required = false;
  bool Output = false;
  bool IsColumn = false;

  // A returned column writes neither its default nor "required" and
  // "output".
  void AsXML(const platform::XmlNode& element) const;
};

using ParameterDetailPtr = std::shared_ptr<ParameterDetail>;

}  // namespace fendrake

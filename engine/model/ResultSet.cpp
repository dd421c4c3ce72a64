#include "engine/model/ResultSet.h"

namespace fendrake {

void ResultSet::SetCaseSensitive(bool value) {
  caseSensitive_ = value;
  DataSources()->SetCaseSensitive(value);
}

}  // namespace fendrake

#pragma once
// Tables; here the temporary tables and table variables inside an object's code.
// Only what the objects that hold such a list need so far: it can be held,
// shared by copies and counted.
#include <cstdint>
#include <memory>

namespace fendrake {

class TableDetails {
 public:
  int32_t Count() const { return 0; }
};

using TableDetailsPtr = std::shared_ptr<TableDetails>;

}  // namespace fendrake

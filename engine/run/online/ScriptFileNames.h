#pragma once
// File names made from object names for the scripting folder. A name may
// hold anything the server allows ("/", "\", control characters, a leading
// "."), so each is made safe: such characters become "_", the name is
// shortened to what a file system takes, and a name already given (ASCII
// case ignored) gets a counter, so that every object gets a file of its own
// inside the folder.
#include <unordered_map>

#include "platform/Text.h"

namespace fendrake {

class ScriptFileNames {
 public:
  // stem: "proc_dbo.name" and the like; the result ends in ".sql".
  platform::Text Name(platform::TextView stem);

  // UTF-8 bytes a stem may take (the file system allows 255 with ".sql").
  static constexpr size_t kMaxStemBytes = 200;

 private:
  std::unordered_map<platform::Text, int> used_;
};

}  // namespace fendrake

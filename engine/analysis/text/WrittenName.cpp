/*
 * Joins start phrases into one name, whose length serves as the read position in head.
 */
#include "engine/analysis/text/WrittenName.h"

#include "engine/support/ScanText.h"
#include "engine/support/Words.h"

namespace fendrake {

Text WrittenName(TextView head, TextView objectName) {
  Text name = GetStartPhrase(head, objectName);
  while (EndsWith(name, U'.') && name.size() < head.size() && (head[name.size()] == U'[' || head[name.size()] == U'"')) {
    const Text part = GetStartPhrase(head.substr(name.size()), objectName);
    // An empty phrase would leave the position unchanged and loop for ever.
    if (part.empty()) break;
    name += part;
  }
  return name;
}

}  // namespace fendrake

#include "engine/support/DefinitionTests.h"

#include "engine/support/EngineDialect.h"
#include "engine/support/ScanGuard.h"
#include "engine/support/ScanText.h"
#include "engine/support/Words.h"
#include "platform/RegExp.h"

namespace fendrake {
namespace {

// Walks the comma-separated options after WITH; the walk ends at the first
// option that is not followed by a comma.
bool OptionsIncludeEncryption(TextView options, TextView objectName) {
  TextView rest = options;
  for (;;) {
    rest = SkipBlanks(rest);
    Text option = GetSoloWord(rest, true, objectName);
    if (option.empty()) return false;
    rest = rest.substr(option.size());
    const bool commaTaken = EndsWith(option, U',');
    if (commaTaken) option.pop_back();
    if (option == U"encryption") return true;
    if (commaTaken) continue;
    rest = SkipBlanks(rest);
    if (!StartsWith(rest, U',')) return false;
    rest = rest.substr(1);
  }
}

}  // namespace

bool IsEncrypted(TextView definition, TextView objectName) {
  return GuardedScan("modHelper", "IsEncrypted", objectName, [&] {
    const TextView text = SkipBlanks(definition);
    const Text word = GetSoloWord(text, true, objectName);
    const TextView rest = text.substr(word.size());
    if (word == U"with") return OptionsIncludeEncryption(rest, objectName);
    if (EngineDialect() != kDialectSqlAnywhere || word != U"set") return false;
    return GetSoloWord(SkipBlanks(rest), true, objectName) == U"hidden";
  });
}

bool IsConstraint(TextView text) {
  return GuardedScan("modHelper", "IsConstraint", {}, [&] {
    const platform::RegExp re(U"^\\s*constraint\\s+|^\\s*primary\\s+key[\\s\\($]?|^\\s*foreign\\s+key[\\s\\(]+|"
                              U"^\\s*unique[\\s\\(]+|^\\s*check[\\s\\(]+|^\\s*default\\s+",
                              false, true);
    return re.Test(text);
  });
}

}  // namespace fendrake

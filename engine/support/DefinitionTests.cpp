#include "engine/support/DefinitionTests.h"

#include "engine/support/EngineDialect.h"
#include "engine/support/KeywordEnd.h"
#include "engine/support/ScanGuard.h"
#include "engine/support/ScanText.h"
#include "engine/support/Words.h"
#include "platform/RegExp.h"

namespace fendrake {
namespace {

// The words that an option of several words takes after its first one:
// EXECUTE AS <principal>, RETURNS NULL ON NULL INPUT, CALLED ON NULL
// INPUT, INLINE = ON.
size_t WordsAfter(TextView option) {
  if (option == U"execute" || option == U"exec") return 2;
  if (option == U"returns") return 4;
  if (option == U"called") return 3;
  if (option == U"inline") return 2;
  return 0;
}

// The next word of the options in lower case; comma tells whether it
// carried the comma that separates two options.
Text TakeOptionWord(TextView& rest, bool& comma, TextView objectName) {
  rest = SkipBlanks(rest);
  Text word = GetSoloWord(rest, true, objectName);
  rest = rest.substr(word.size());
  comma = EndsWith(word, U',');
  if (comma) word.pop_back();
  return word;
}

// Walks the comma-separated options after WITH, each with all of its
// words; the walk ends at the first option that is not followed by a
// comma.
bool OptionsIncludeEncryption(TextView options, TextView objectName) {
  TextView rest = options;
  for (;;) {
    bool comma = false;
    const Text option = TakeOptionWord(rest, comma, objectName);
    if (option.empty() && !comma) return false;
    if (option == U"encryption") return true;
    for (size_t more = comma ? 0 : WordsAfter(option); more > 0 && !comma; --more) {
      if (TakeOptionWord(rest, comma, objectName).empty() && !comma) return false;
    }
    if (comma) continue;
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
    const platform::RegExp re(U"^\\s*constraint" SQL_NAME_KEYWORD_END
                              U"|^\\s*primary\\s+key[\\s\\($]?|^\\s*foreign\\s+key[\\s\\(]+|^\\s*unique[\\s\\(]+|"
                              U"^\\s*check[\\s\\(]+|^\\s*default\\s+",
                              false, true);
    return re.Test(text);
  });
}

}  // namespace fendrake

/*
 * Applies annotation values to a documented object: an exclusion flag, an icon number, or entries
 * in custom contents groups. Values that cannot be used are dropped silently, and the functions
 * return nothing to tell the caller. Group filing goes through AddToCustomGroup, which checks that
 * the section exists before it touches the group data.
 */
#include "engine/analysis/descriptions/ObjectAnnotations.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/analysis/text/TextRoutines.h"
#include "engine/model/ObjectKeys.h"

namespace fendrake {

namespace {
constexpr int32_t kFirstIcon = 1;
constexpr int32_t kLastIcon = 42;

// The value as a number when the whole trimmed text reads as one.
bool ReadNumber(TextView value, double& number) {
  const Text trimmed = platform::TrimBlanks(value);
  if (trimmed.empty()) return false;
  std::string ascii;
  for (char32_t c : trimmed) {
    if (c > 0x7F) return false;
    ascii.push_back(static_cast<char>(c));
  }
  char* end = nullptr;
  // strtod signals a range error through errno but never clears it, hence the reset. The checks
  // below refuse "12abc" by its end pointer and "inf" or "nan" by isfinite.
  errno = 0;
  number = std::strtod(ascii.c_str(), &end);
  return end == ascii.c_str() + ascii.size() && errno == 0 && std::isfinite(number);
}
}  // namespace

void MarkExcluded(DocumentedObject* object) {
  if (object) object->Exclude = true;
}

void SetIconIndex(TextView value, DocumentedObject& object) {
  double number = 0;
  if (!ReadNumber(value, number)) return;
  // The default rounding mode takes a half to the even neighbour.
  const double rounded = std::nearbyint(number);
  // Compared as a double before the cast, so a huge value cannot overflow int32_t. 42.5 rounds to
  // 42 and passes; 0.5 rounds to 0 and is ignored.
  if (rounded < kFirstIcon || rounded > kLastIcon) return;
  object.IconIndex = static_cast<int32_t>(rounded);
}

void AddToCustomGroup(const ParseContext& ctx, const Text& sectionKey, TextView name, int32_t objectType,
                      int32_t iconIndex, TextView pageKey) {
  const auto& sections = *ctx.CustomSections;
  if (!sections || !sections->Exists(sectionKey)) return;
  EnsureCreated(*ctx.CustomGroupData)
      ->AddDatumToGroup(sectionKey, name, PageFileName(pageKey), objectType, pageKey, iconIndex, false);
}

void AddToAppliesToGroups(const ParseContext& ctx, int32_t objectType, TextView value,
                          const DocumentedObject& object) {
  if (value.empty()) return;
  for (const Text& path : platform::Split(value, U";")) {
    AddToCustomGroup(ctx, JoinAppliesToPath(path), object.Name, objectType, object.IconIndex,
                     object.IndexKeyString());
  }
}

}  // namespace fendrake

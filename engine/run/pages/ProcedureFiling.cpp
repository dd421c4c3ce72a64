#include "engine/run/pages/ProcedureFiling.h"

#include "engine/model/ObjectTypes.h"

namespace fendrake {

using platform::Text;

namespace {

// Encryption and locality only exist for stored procedures, so these
// groups are always below "Stored procedures".
constexpr platform::TextView kProcedureSection = U"Stored procedures";

struct Category {
  bool Applies;
  platform::TextView Name;
};

// "parent__category", made in one text: every page is filed a few times.
Text CategoryGroup(platform::TextView parent, platform::TextView category) {
  Text group;
  group.reserve(parent.size() + 2 + category.size());
  group.append(parent).append(U"__").append(category);
  return group;
}

// The group of a temporary procedure's locality; nothing for a permanent one.
platform::TextView LocalityGroup(int32_t locality) {
  switch (locality) {
    case kLocalityLocalTemporary:
      return U"Session temporary";
    case kLocalityGlobalTemporary:
      return U"Global temporary";
    case kLocalityTableVariable:
      return U"Table variables";
    default:
      return {};
  }
}

}  // namespace

std::vector<ContentsFiling> ProcedureFilings(const ProcDetail& proc, platform::TextView sectionKey,
                                             const Text& pageName, bool returnsData) {
  std::vector<ContentsFiling> filings;
  filings.reserve(4);
  bool categorised = false;
  auto file = [&](platform::TextView parent, platform::TextView category, const Text& target) {
    filings.push_back({CategoryGroup(parent, category), target});
  };

  if (returnsData || proc.OutputParameter) {
    file(sectionKey, U"Returns data", pageName);
    categorised = true;
  }
  if (proc.Encrypted) {
    file(kProcedureSection, U"Encrypted", pageName);
    categorised = true;
  }
  // A temporary procedure is not "categorised" by its locality alone; it is
  // filed there with its own page (made only for such a procedure).
  const platform::TextView locality = LocalityGroup(proc.Locality);
  if (!locality.empty()) file(kProcedureSection, locality, proc.HTMLFileName());

  const Category behaviour[] = {{proc.DynamicContent, U"Dynamic content"},
                                {proc.Executes, U"Executes procedures"},
                                {proc.ChangesData, U"Modifies data"},
                                {proc.Transactional, U"Transactional"},
                                {proc.UsesCursors, U"Cursors"}};
  for (const Category& category : behaviour) {
    if (!category.Applies) continue;
    file(sectionKey, category.Name, pageName);
    categorised = true;
  }
  if (!categorised) file(sectionKey, U"Uncategorized", pageName);
  filings.push_back({Text(sectionKey), pageName});
  return filings;
}

Text ProcedureParameterText(int32_t objectType, const Text& syntax) {
  if (objectType == kTypeGenericBatch) return syntax;
  return U" ( " + syntax + U" ) ";
}

}  // namespace fendrake

#include "engine/run/pages/ProcedureFiling.h"

#include "engine/model/ObjectTypes.h"

namespace fendrake {

using platform::T;
using platform::Text;

namespace {

// Encryption and locality only exist for stored procedures, so these
// groups are always below "Stored procedures".
constexpr char kProcedureSection[] = "Stored procedures";

struct Category {
  bool Applies;
  const char* Name;
};

}  // namespace

std::vector<ContentsFiling> ProcedureFilings(const ProcDetail& proc, platform::TextView sectionKey,
                                             const Text& pageName, bool returnsData) {
  const Text section(sectionKey);
  const Text procedures = T(kProcedureSection);
  std::vector<ContentsFiling> filings;
  bool categorised = false;
  auto file = [&](const Text& parent, const char* category, const Text& target) {
    filings.push_back({parent + U"__" + platform::FromUtf8(category), target});
  };

  if (returnsData || proc.OutputParameter) {
    file(section, "Returns data", pageName);
    categorised = true;
  }
  if (proc.Encrypted) {
    file(procedures, "Encrypted", pageName);
    categorised = true;
  }
  // A temporary procedure is not "categorised" by its locality alone.
  const Text ownPage = proc.HTMLFileName();
  if (proc.Locality == kLocalityLocalTemporary) file(procedures, "Session temporary", ownPage);
  if (proc.Locality == kLocalityGlobalTemporary) file(procedures, "Global temporary", ownPage);
  if (proc.Locality == kLocalityTableVariable) file(procedures, "Table variables", ownPage);

  const Category behaviour[] = {{proc.DynamicContent, "Dynamic content"},
                                {proc.Executes, "Executes procedures"},
                                {proc.ChangesData, "Modifies data"},
                                {proc.Transactional, "Transactional"},
                                {proc.UsesCursors, "Cursors"}};
  for (const Category& category : behaviour) {
    if (!category.Applies) continue;
    file(section, category.Name, pageName);
    categorised = true;
  }
  if (!categorised) file(section, "Uncategorized", pageName);
  filings.push_back({section, pageName});
  return filings;
}

Text ProcedureParameterText(int32_t objectType, const Text& syntax) {
  if (objectType == kTypeGenericBatch) return syntax;
  return T(" ( ") + syntax + T(" ) ");
}

}  // namespace fendrake

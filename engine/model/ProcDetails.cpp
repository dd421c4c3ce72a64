#include "engine/model/ProcDetails.h"

namespace fendrake {

ProcDetailPtr ProcDetails::Add(TextView procName, TextView description) {
  return AddWith(procName, [&](ProcDetail& proc, const Text& normalised) {
    proc.Name = normalised;
    proc.Description = NormaliseDescription(description);
    proc.ObjectType = objectType_;
  });
}

void ProcDetails::AsXML(const platform::XmlNode& group) const {
  KeyedCollection::AsXML(group, objectType_ == kTypeGenericBatch ? "Batch" : "Procedure");
}

}  // namespace fendrake

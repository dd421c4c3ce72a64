/*
 * Adds procedures or batches that carry the collection's own type code, and writes them as XML
 * under an element name picked by that same code.
 */
#include "engine/model/ProcDetails.h"

namespace fendrake {

ProcDetailPtr ProcDetails::Add(TextView procName, TextView description) {
  return AddWith(procName, [&](ProcDetail& proc, const Text& normalised) {
    ProcDetailsPolicy::Name(proc, normalised);
    proc.Description = NormaliseDescription(description);
    // Taken from the collection at this moment, so SetObjectType has to come before Add: a later
    // change leaves members already added with the old code.
    proc.ObjectType = objectType_;
  });
}

namespace {
// Any code but the batch one gives "Procedure", the unset 0 included.
std::string_view ElementName(int32_t objectType) { return objectType == kTypeGenericBatch ? "Batch" : "Procedure"; }
}  // namespace

void ProcDetails::AsXML(const platform::XmlNode& group) const {
  KeyedCollection::AsXML(group, ElementName(objectType_));
}

void ProcDetails::MemberAsXML(const ProcDetail& member, const platform::XmlNode& group) const {
  KeyedCollection::MemberAsXML(member, group, ElementName(objectType_));
}

}  // namespace fendrake

#pragma once
// A user defined type lists the objects that use it on its own page. The
// renderers of parameters and columns record the object whose page they
// build as they meet the type.
#include <cstdint>

namespace fendrake {

class LinkDetail;
class LinkDetails;
class UDTDetail;

// The type's list for users of the object type (2 tables, 6 functions,
// 1 procedures, 4 views); null for a kind the type does not list.
LinkDetails* ReferencingList(UDTDetail& type, int32_t objectType);

// Adds the page's object (the self link; may be null) to that list.
void AddTypeReference(UDTDetail& type, int32_t objectType, const LinkDetail* self);

}  // namespace fendrake

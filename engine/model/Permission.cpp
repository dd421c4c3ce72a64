/*
 * Writes a permission with its non-empty lists and makes copies that share those lists.
 */
#include "engine/model/Permission.h"

#include "engine/support/modErrorHandler.h"

namespace fendrake {

void Permission::AsXML(const XmlNode& element) const {
  using platform::T;
  Guarded("Permission", "AsXML", [&] {
    element.setAttribute(T("name"), Name);
    if (objects_ && objects_->Count() > 0) objects_->AsXML(AddElement(element, T("Objects")));
    if (roles_ && roles_->Count() > 0) roles_->AsXML(AddElement(element, T("Roles")));
  });
}

std::shared_ptr<Permission> Permission::CopyOf(Permission& from) {
  // Both lists are created before copying; otherwise original and copy would each create their own
  // later.
  from.Roles();
  from.Objects();
  return std::make_shared<Permission>(from);
}

}  // namespace fendrake

#pragma once
// Views: the run's views, or the common table expressions of one object's
// code (its CTEDetails).
#include <memory>
#include <string_view>

#include "engine/model/KeyedCollection.h"
#include "engine/model/ViewDetail.h"

namespace platform {
class XmlNode;
}

namespace fendrake {

struct ViewDetailsPolicy : KeyedDefaults<ViewDetail> {
  static constexpr bool kOwnerRetry = true;
  static constexpr std::string_view kClassName = "ViewDetails";
  static constexpr std::string_view kCopyOperation = "AddView";
  static constexpr std::string_view kElementName = "View";
  static MemberPtr Copy(ViewDetail& from) { return ViewDetail::CopyOf(from); }
};

// Add sets the name, description, key and number only: the creator sets
// ObjectType and the rest.
class ViewDetails : public KeyedCollection<ViewDetail, ViewDetailsPolicy> {
 public:
  ViewDetailPtr AddView(const ViewDetailPtr& input) { return AddCopy(input); }
};

}  // namespace fendrake

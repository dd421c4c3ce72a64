#pragma once
// The groups "(SELECT ...)" that a scan for sub-queries is inside, one
// within the other. What the scan reads inside a group is kept for that
// group once the scan leaves it. The statement scan meets every group of a
// text again and scans it alone, as the scan inside each group met the
// groups nested in it: with the kept tables, each such scan passes over
// the groups nested in its own instead of reading them again, and time no
// longer grows with the square of the depth.
//
// A kept group holds the tables in the order a scan of that group alone
// adds them: an added table goes last, so adding the kept list to another
// list leaves the same list as adding the sub-queries' tables one by one.
#include <vector>

#include "engine/model/LinkDetails.h"
#include "engine/model/ResultSet.h"
#include "platform/Text.h"

namespace fendrake {

using platform::TextView;

class NestedGroups {
 public:
  // Groups of a scan that adds to sets like `like`.
  NestedGroups(const ResultSet& like, TextView objectName);
  ~NestedGroups() = default;
  NestedGroups(const NestedGroups&) = delete;
  NestedGroups& operator=(const NestedGroups&) = delete;

  // The tables a scan of the group alone adds, when kept.
  const LinkDetails* Kept(TextView group) const;
  // The scan reached `at`: the groups that end before it are left.
  void LeaveBefore(const char32_t* at);
  // The scan enters a group (a view into its text, parentheses included).
  void Enter(TextView group);
  // The scan added these tables inside the groups it is in.
  void Add(const LinkDetails& sources);
  // What the scan read inside the groups it is in is not what a scan of
  // any of them alone reads (a reading ran past a group's end, or the depth
  // bound cut a reading short): none of them is kept.
  void Spoil();
  // The scan reached the end of its text: every group is left. A scan that
  // stops short (an error, a stop request) keeps nothing.
  void LeaveAll();

 private:
  struct Group {
    TextView text;
    LinkDetailsPtr sources;
    bool spoiled = false;
  };

  void Leave();

  bool caseSensitive_;
  bool silent_;
  TextView objectName_;
  std::vector<Group> open_;
};

}  // namespace fendrake

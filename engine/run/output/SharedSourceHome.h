#pragma once
// Where the local objects of one owner (its temporary tables, table
// variables and common table expressions, also those of its CTEs) find the
// source they share with it: the owner's source page, which shows that
// source once. Each of their own source pages leads to the line of the
// owner's page where the object is defined, and the owner's page carries
// an anchor at each such line, so the output grows with the source rather
// than with the source times its local objects.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/SourceText.h"
#include "engine/support/DefinitionLines.h"
#include "platform/Text.h"

namespace fendrake {

class SharedSourceHome {
 public:
  // ownerSource is read while the local objects are written (until Close);
  // ownerPage is the owner's page name, whose source page is written after
  // them.
  SharedSourceHome(const SourceText& ownerSource, platform::Text ownerName, platform::Text ownerPage);

  // Whether a local object's shared source is the owner's own, which the
  // owner's source page shows: compared once for each shared text.
  bool Shows(const std::shared_ptr<const platform::Text>& shared);
  // The link from a local object's source page to the line of the owner's
  // source page where the object named `name` is defined (to the page when
  // no line is found); that line gets its anchor. Only after Shows.
  platform::Text LinkTo(platform::TextView name);
  // The local objects are written: the owner's source is no longer read.
  void Close();
  // Its local objects are being written (the pages of a CTE's own local
  // objects, among them, belong to the same owner).
  bool Open() const { return ownerSource_ != nullptr; }

  const platform::Text& OwnerName() const { return ownerName_; }
  const platform::Text& OwnerPage() const { return ownerPage_; }
  bool HasAnchors() const { return !anchors_.empty(); }
  // The owner's source HTML (its source table, as the source page writer
  // makes it) with an anchor at the start of each line a local object leads
  // to. breaksBefore: the line breaks the HTML shows before the source's
  // first line.
  std::string Anchored(std::string_view html, size_t breaksBefore);

 private:
  const SourceText* ownerSource_;
  platform::Text ownerName_;
  platform::Text ownerPage_;
  std::shared_ptr<const platform::Text> shown_;    // a shared text found to be the owner's
  const platform::Text* differs_ = nullptr;       // the last one found not to be
  std::unique_ptr<DefinitionLines> lines_;         // made for the first link
  std::vector<size_t> anchors_;                    // the lines linked to, as found
};

// The anchor of a line of a source page ("L" and the line's number).
platform::Text LineAnchor(size_t line);

}  // namespace fendrake

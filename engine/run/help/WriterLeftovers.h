#pragma once
// A writer program ended at its time limit or by a stop is killed with all
// it started, before it can tidy up: its scratch files and folders would
// stay in the output folder. Made before the writer starts, this notes the
// scratch names already there; when it goes, whatever new entry is named as
// the writer names its scratch (its folders ".cartalune-pdf-...", its new
// files ".cartalune-....tmp") is removed, also when the step fails by an
// exception. Other scratch entries (the help compiler's stage, say) are
// never the writer's, so they stay, whoever made them meanwhile.
#include <filesystem>
#include <set>
#include <string>

namespace fendrake {

class WriterLeftovers {
 public:
  explicit WriterLeftovers(std::filesystem::path folder);
  ~WriterLeftovers();
  WriterLeftovers(const WriterLeftovers&) = delete;
  WriterLeftovers& operator=(const WriterLeftovers&) = delete;

 private:
  std::set<std::string> ScratchNames() const;

  std::filesystem::path folder_;
  std::set<std::string> before_;
};

}  // namespace fendrake

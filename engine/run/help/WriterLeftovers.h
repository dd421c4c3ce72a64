#pragma once
// A writer program ended at its time limit or by a stop is killed with all
// it started, before it can tidy up: its scratch files and folders, named
// with the prefix every writer of this system gives them, would stay in the
// output folder. Made before the writer starts, this notes the scratch names
// already there; when it goes, whatever scratch entry is new is removed, also
// when the step fails by an exception.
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

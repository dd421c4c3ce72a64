#pragma once
// The engine's layers, and the stages inside a layer, depend one way: a
// file includes nothing of a later layer, and a file of a stage includes
// only its own stage, the stages before it and the layer's context headers.
// Reads the sources as text, so a test can name every include that breaks
// the order.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace cartalune_test {

struct StageRule {
  std::string Layer;                  // "analysis" for engine/analysis
  std::vector<std::string> Stages;    // sub-folders, earliest first
  std::vector<std::string> Context;   // top-level headers every stage may include
};

inline const std::vector<std::string>& EngineLayers() {
  static const std::vector<std::string> layers{"support", "model", "analysis", "run"};
  return layers;
}

inline std::vector<std::string> QuotedIncludes(const std::filesystem::path& file) {
  std::vector<std::string> includes;
  std::ifstream in(file);
  const std::string prefix = "#include \"";
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(prefix, 0) != 0) continue;
    const size_t end = line.find('"', prefix.size());
    if (end != std::string::npos) includes.push_back(line.substr(prefix.size(), end - prefix.size()));
  }
  return includes;
}

inline ptrdiff_t IndexOf(const std::vector<std::string>& items, const std::string& item) {
  const auto it = std::find(items.begin(), items.end(), item);
  return it == items.end() ? -1 : it - items.begin();
}

// Why include breaks the rule for a file of stage fileStage (-1: a
// top-level file of the layer), or "" when it keeps it.
inline std::string IncludeFault(const StageRule& rule, ptrdiff_t fileStage, const std::string& include) {
  const std::string engine = "engine/";
  if (include.rfind(engine, 0) != 0) return "";
  const std::string rest = include.substr(engine.size());
  const std::string layer = rest.substr(0, rest.find('/'));
  const ptrdiff_t own = IndexOf(EngineLayers(), rule.Layer);
  const ptrdiff_t other = IndexOf(EngineLayers(), layer);
  if (other > own) return "a later layer";
  if (other != own || fileStage < 0) return "";
  const std::string inLayer = rest.substr(layer.size() + 1);
  const size_t slash = inLayer.find('/');
  if (slash == std::string::npos) {
    return IndexOf(rule.Context, inLayer) >= 0 ? "" : "a top-level file that is not the layer's context";
  }
  const ptrdiff_t stage = IndexOf(rule.Stages, inLayer.substr(0, slash));
  if (stage < 0) return "an unknown stage";
  return stage > fileStage ? "a later stage" : "";
}

// Every include of the layer's sources that breaks the order, as
// "file: include (why)".
inline std::vector<std::string> StageIncludeFaults(const std::filesystem::path& sourceRoot, const StageRule& rule) {
  std::vector<std::string> faults;
  const std::filesystem::path layerDir = sourceRoot / "engine" / rule.Layer;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(layerDir)) {
    if (!entry.is_regular_file()) continue;
    const std::filesystem::path relative = entry.path().lexically_relative(layerDir);
    const std::string first = relative.begin()->string();
    const ptrdiff_t fileStage = relative.has_parent_path() ? IndexOf(rule.Stages, first) : -1;
    if (relative.has_parent_path() && fileStage < 0) {
      faults.push_back(relative.string() + ": lies in no known stage");
      continue;
    }
    for (const std::string& include : QuotedIncludes(entry.path())) {
      const std::string fault = IncludeFault(rule, fileStage, include);
      if (!fault.empty()) faults.push_back(relative.string() + ": " + include + " (" + fault + ")");
    }
  }
  std::sort(faults.begin(), faults.end());
  return faults;
}

}  // namespace cartalune_test

#pragma once
// A project file that documents files of a corpus folder through the
// console runner: every object kind parsed, HTML pages, no compiled help.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/run/config/ProjectFile.h"
#include "platform/Text.h"

namespace console::testing {

using ProjectKeys = std::initializer_list<std::pair<const char*, const char*>>;

// file "" selects every SQL file of the folder. extra settings come after
// the common ones and may replace them. Returns the project file's path.
inline std::filesystem::path WriteCorpusProject(const std::filesystem::path& scratch,
                                                const std::filesystem::path& source, const char* file,
                                                const char* dialect, const std::filesystem::path& output,
                                                ProjectKeys extra = {}) {
  using platform::T;
  auto settings = fendrake::NewSettingsList();
  for (const auto& [key, value] :
       ProjectKeys{{"Procs", "1"}, {"Tables", "1"}, {"Views", "1"}, {"Functions", "1"}, {"Triggers", "1"},
                   {"Indicies", "1"}, {"UDT", "1"}, {"Source", "1"}, {"Temp", "1"}, {"HTMLOutput", "1"},
                   {"CHM", "0"}, {"Project", "Corpus.chm"}, {"ProjectName", "Corpus"}}) {
    settings->Add(T(key), T(value));
  }
  for (const auto& [key, value] : extra) {
    if (settings->Exists(T(key))) settings->Remove(T(key));
    settings->Add(T(key), T(value));
  }
  settings->Add(T("Dialect"), T(dialect));
  settings->Add(T("LoadDirectory"), T(source.string()));
  settings->Add(T("SaveDirectory"), T(output.string()));
  auto files = fendrake::NewSelectedFilesList();
  if (*file == '\0') {
    settings->Add(T("AllFiles"), T("1"));
    settings->Add(T("SQL"), T("1"));
  } else {
    files->Add(T(file), T(file));
  }
  std::string bytes;
  EXPECT_TRUE(platform::ToWindows1252(fendrake::ProjectFileText(*settings, *files), bytes));
  const std::filesystem::path project = scratch / (output.filename().string() + ".Cartalune");
  std::ofstream(project, std::ios::binary) << bytes;
  return project;
}

}  // namespace console::testing

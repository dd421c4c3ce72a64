#pragma once
// A scratch folder and a fresh XML helper context per test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/model/XMLHelperContext.h"
#include "tests/ScratchFolder.h"
#include "platform/XmlDocument.h"

namespace fendrake::testing {

// What a whole document's writing holds between the start and end tags of
// parent: parent is copied into a document of its own and written.
inline std::string ChildrenAsTheDocumentHoldsThem(const platform::XmlNode& parent) {
  const platform::XmlDocument document;
  document.appendChild(document.importNode(parent, true));
  std::string bytes;
  document.writeXmlUtf8([&](std::string_view piece) { bytes.append(piece); });
  const size_t end = bytes.rfind("</");
  if (end == std::string::npos) return {};
  const size_t start = bytes.find('>') + 1;
  return bytes.substr(start, end - start);
}

class XMLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetXMLContext();
  }
  void TearDown() override {
    ResetXMLContext();
  }

  platform::Text WriteFile(const std::string& name, const std::string& content) {
    const auto path = scratch_ / name;
    std::ofstream(path, std::ios::binary) << content;
    return platform::FromUtf8(path.string());
  }
  platform::Text Folder() const { return platform::FromUtf8(scratch_.Path().string() + "/"); }

 private:
  ScratchFolder scratch_{"model"};
};

}  // namespace fendrake::testing

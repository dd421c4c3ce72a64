#pragma once
// What every fuzz target shares. Each input starts from fresh engine-wide
// state and a fresh run context or generator, with the engine log and every
// written file under the build folder, so that a finding replays on its own.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/run/RunContext.h"
#include "fendrake/GeneratorSettings.h"
#include "fendrake/HTMLGenerator.h"
#include "platform/Text.h"

namespace fendrake::fuzz {

// One input: the dialect its first byte picks (1 to 4) and the bytes after
// it. An empty input gives dialect 1 and no bytes.
struct FuzzInput {
  FuzzInput(const uint8_t* data, size_t size);
  int32_t Dialect = 1;
  std::string_view Bytes;
};

// Resets the engine-wide state, points the engine log at this process's
// work folder (pruned as it grows) and sets the engine dialect.
void BeginInput(int32_t dialect);

// Every parse switch of the generator on, silent (no question to a host).
void AllParseSwitchesOn(GeneratorSettings& settings);

// A run context on the shared engine state, silent, every parse switch on,
// with its working state reset for a first batch.
std::unique_ptr<RunContext> NewRunContext();

// A generator that has read the installation of the program folder, with
// every parse switch on, HTML output into an emptied output folder and the
// source path an emptied source folder.
std::unique_ptr<HTMLGenerator> NewGenerator(int32_t dialect);

// This process's folders under the build folder (forked fuzz workers do
// not share them).
std::filesystem::path WorkFolder();
std::filesystem::path SourceFolder();
std::filesystem::path OutputFolder();

// Writes bytes to a file of the source folder and returns its path.
std::filesystem::path WriteSourceFile(std::string_view name, std::string_view bytes);

// Decoded as the run decodes a file, tabs expanded to one blank and led by
// the blank line the run puts before every source text.
platform::Text PreparedSource(std::string_view bytes);

}  // namespace fendrake::fuzz

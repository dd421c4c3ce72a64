#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/EnvironmentStrings.h"
#include "platform/Paths.h"
#include "platform/modRegistry.h"
#include "tests/ScratchFolder.h"

using namespace platform;
namespace fs = std::filesystem;
namespace reg = platform::modRegistry;

namespace {

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("CARTALUNE_MACHINE_STORE", (folder_ / "machine.store").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
  }

  void WriteRaw(const std::string& text) {
    std::ofstream(folder_ / "machine.store", std::ios::binary) << text;
  }
  static SettingsValue Of(ValueKind kind, Text text = {}, std::string bytes = {}, uint32_t n = 0) {
    return SettingsValue{kind, std::move(text), std::move(bytes), n};
  }

  ScratchFolder scratch_{"settings"};
  const fs::path& folder_ = scratch_.Path();
  const Text key_ = reg::kProductKey;
};

}  // namespace

TEST_F(SettingsStoreTest, HivesFollowTheEnvironment) {
  EXPECT_EQ(SettingsStore::HivePath(Hive::Machine), folder_ / "machine.store");
  EXPECT_EQ(SettingsStore::HivePath(Hive::User), folder_ / "config" / "veltrane" / "cartalune.store");
}

TEST_F(SettingsStoreTest, ValuesReadBackAsTextByKind) {
  SettingsStore store(Hive::Machine);
  ::setenv("CARTALUNE_TEST_ROOT", "/opt/c", 1);
  ASSERT_TRUE(store.Write(key_, U"Plain", Of(ValueKind::Text, U"a\tb\r\n^c\u00E9\u4E2D")));
  ASSERT_TRUE(store.Write(key_, U"Expand", Of(ValueKind::ExpandText, U"%CARTALUNE_TEST_ROOT%/x %NOPE_XYZ%")));
  ASSERT_TRUE(store.Write(key_, U"Minus", Of(ValueKind::Dword, {}, {}, 0xFFFFFFFFu)));
  ASSERT_TRUE(store.Write(key_, U"Zero", Of(ValueKind::Dword)));
  ASSERT_TRUE(store.Write(key_, U"Size", Of(ValueKind::Dword, {}, {}, 4096)));
  ASSERT_TRUE(store.Write(key_, U"Bytes", Of(ValueKind::Binary, {}, std::string("A\0\xE9", 3))));
  ASSERT_TRUE(store.Write(key_, U"", Of(ValueKind::Text, U"default")));

  struct Case {
    Text name;
    Text expected;
  } cases[] = {
      {U"plain", U"a\tb\r\n^c\u00E9\u4E2D"},
      {U"EXPAND", U"/opt/c/x %NOPE_XYZ%"},
      {U"Minus", U"-1"},
      {U"Zero", U"0"},
      {U"Size", U"4096"},
      {U"Bytes", Text(U"A\0\u00E9", 3)},
      {U"", U"default"},
      {U"Missing", U""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(reg::GetValue(reg::RootKey::LocalMachine, U"software\\VELTRANE\\cartalune", c.name), c.expected)
        << ToUtf8(c.name);
  }
}

TEST_F(SettingsStoreTest, KeyPathsWithOuterOrDoubledBackslashReadNothing) {
  SettingsStore store(Hive::Machine);
  for (const Text path : {U"\\SOFTWARE\\V", U"SOFTWARE\\V\\", U"SOFTWARE\\\\V"}) {
    ASSERT_TRUE(store.Write(path, U"Name", Of(ValueKind::Text, U"there")));
    EXPECT_FALSE(reg::IsValidKeyPath(path));
    EXPECT_EQ(reg::GetValue(reg::RootKey::LocalMachine, path, U"Name"), U"");
    EXPECT_FALSE(reg::SetValue(reg::RootKey::LocalMachine, path, U"Name", U"x", ValueKind::Text));
  }
  EXPECT_TRUE(reg::IsValidKeyPath(U""));
}

TEST_F(SettingsStoreTest, SetValueWritesTextAndNumbersIntoTheRightHive) {
  EXPECT_TRUE(reg::CreateKey(reg::RootKey::CurrentUser, key_));
  EXPECT_TRUE(SettingsStore(Hive::User).KeyExists(U"SOFTWARE\\veltrane\\CARTALUNE"));
  EXPECT_TRUE(reg::SetValue(reg::RootKey::CurrentUser, key_, U"Dialect", U" -2 ", ValueKind::Dword));
  EXPECT_TRUE(reg::SetValue(reg::RootKey::CurrentUser, key_, U"Dialect", U"3", ValueKind::Dword));
  EXPECT_TRUE(reg::SetValue(reg::RootKey::CurrentUser, key_, U"Name", U"x", ValueKind::Text));
  EXPECT_EQ(reg::GetValue(reg::RootKey::CurrentUser, key_, U"dialect"), U"3");
  EXPECT_EQ(reg::GetValue(reg::RootKey::LocalMachine, key_, U"Dialect"), U"");
  EXPECT_FALSE(reg::SetValue(reg::RootKey::CurrentUser, key_, U"Dialect", U"many", ValueKind::Dword));
  EXPECT_FALSE(reg::SetValue(reg::RootKey::CurrentUser, key_, U"Bin", U"x", ValueKind::Binary));
}

TEST_F(SettingsStoreTest, FailedWritesAreReported) {
  std::ofstream(folder_ / "config") << "a file where the folder should be";
  EXPECT_FALSE(reg::SetValue(reg::RootKey::CurrentUser, key_, U"Name", U"x", ValueKind::Text));
  EXPECT_FALSE(reg::CreateKey(reg::RootKey::CurrentUser, key_));
}

TEST_F(SettingsStoreTest, UnreadableStoreIsNeverReplacedByAWrite) {
  const std::string big(kSettingsStoreMaxBytes + 1, '#');
  WriteRaw(big);
  EXPECT_FALSE(reg::SetValue(reg::RootKey::LocalMachine, key_, U"Name", U"x", ValueKind::Text));
  EXPECT_EQ(fs::file_size(folder_ / "machine.store"), big.size());
}

TEST_F(SettingsStoreTest, DamagedLinesAreSkipped) {
  WriteRaw(
      "garbage before any key\n[SOFTWARE\\Veltrane\\Cartalune]\r\nA\tdword\tnot a number\n"
      "B\tbinary\t0G\nC\tunknown\tx\nD\nE\tsz\tfine\r\nF\tdword\t99999999999\n[\n");
  EXPECT_EQ(reg::GetValue(reg::RootKey::LocalMachine, key_, U"E"), U"fine");
  for (const Text name : {U"A", U"B", U"C", U"D", U"F"}) {
    EXPECT_EQ(reg::GetValue(reg::RootKey::LocalMachine, key_, name), U"") << ToUtf8(name);
  }
}

TEST(EnvironmentStringsTest, ExpandsDefinedNamesOnly) {
  ::setenv("CARTALUNE_X", "val", 1);
  struct Case {
    Text in;
    Text out;
  } cases[] = {
      {U"%CARTALUNE_X%", U"val"},
      {U"a%cartalune_x%b", U"avalb"},
      {U"%UNSET_CARTALUNE%%CARTALUNE_X%", U"%UNSET_CARTALUNE%val"},
      {U"100% sure %CARTALUNE_X%", U"100% sure val"},
      {U"%%", U"%%"},
      {U"trailing %", U"trailing %"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExpandEnvironmentStrings(c.in), c.out) << ToUtf8(c.in);
}

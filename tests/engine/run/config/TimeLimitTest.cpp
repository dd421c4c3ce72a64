// How long a child program, a login or a query may take: the project's
// value, else the installation's, else an hour.
#include "engine/run/config/TimeLimit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/run/config/ProjectFile.h"
#include "platform/modRegistry.h"
#include "tests/ScratchFolder.h"

namespace fendrake {
namespace {

using platform::T;
namespace reg = platform::modRegistry;

// Sends the text through the settings list, as a loaded project would. The result 0 means that the
// project names no limit, and TimeLimitSeconds then looks further.
int32_t ProjectTimeLimit(const char* value) {
  auto list = NewSettingsList();
  list->Add(T("TimeLimit"), T(value));
  return ReadProjectSettings(*list, false).TimeLimit;
}

// The machine store of one test, the earlier one restored after it.
class MachineStore {
 public:
  explicit MachineStore(const std::filesystem::path& file) {
    // The value is copied because the pointer from getenv may no longer hold once setenv has run.
    if (const char* earlier = std::getenv(kName)) earlier_ = earlier;
    ::setenv(kName, file.c_str(), 1);
  }
  // An unset variable and one set to an empty text are told apart, so each comes back as it was.
  ~MachineStore() {
    if (earlier_) {
      ::setenv(kName, earlier_->c_str(), 1);
    } else {
      ::unsetenv(kName);
    }
  }

 private:
  static constexpr char kName[] = "CARTALUNE_MACHINE_STORE";
  std::optional<std::string> earlier_;
};

TEST(TimeLimitTest, TheProjectsValueThenTheInstallationsThenAnHour) {
  ScratchFolder folder("time-limit");
  const MachineStore store(folder / "machine.store");
  EXPECT_EQ(TimeLimitSeconds(0), kDefaultTimeLimit);
  EXPECT_EQ(kDefaultTimeLimit, 3600);
  EXPECT_EQ(TimeLimitSeconds(90), 90);
  const struct {
    const char* stored;
    int32_t seconds;
  } stored[] = {
      {"600", 600}, {" 45 ", 45}, {"0", kDefaultTimeLimit}, {"-5", kDefaultTimeLimit},
      {"ten", kDefaultTimeLimit}, {"604801", kDefaultTimeLimit}, {"604800", 604800},
  };
  // Blanks around a number are ignored. 604800 is the largest value taken; one more is not cut
  // down to it but dropped, which gives the default.
  for (const auto& c : stored) {
    SCOPED_TRACE(c.stored);
    // Fatal because a failed store would leave the value of the row before, and the checks would
    // then judge the wrong number.
    ASSERT_TRUE(reg::SetValue(reg::RootKey::LocalMachine, reg::kProductKey, U"TimeLimit", T(c.stored),
                              platform::ValueKind::Text));
    EXPECT_EQ(TimeLimitSeconds(0), c.seconds);
    EXPECT_EQ(TimeLimitSeconds(30), 30);  // the project's own value comes first
  }
  EXPECT_EQ(TimeLimitText(1), U"1 second");
  EXPECT_EQ(TimeLimitText(3600), U"3600 seconds");
}

TEST(TimeLimitTest, AProjectFileNamesItInSeconds) {
  EXPECT_EQ(ProjectTimeLimit("120"), 120);
  EXPECT_EQ(ProjectTimeLimit(" 7 "), 7);
  // Unusable text counts as no limit and is never rounded or cut: "1.5" does not become 1, and the
  // last value, too large for 32 bits, does not wrap round.
  for (const char* absent : {"", "-1", "1.5", "soon", "604801", "99999999999"}) {
    EXPECT_EQ(ProjectTimeLimit(absent), 0) << absent;
  }
  EXPECT_EQ(ReadProjectSettings(*NewSettingsList(), false).TimeLimit, 0);
}

}  // namespace
}  // namespace fendrake

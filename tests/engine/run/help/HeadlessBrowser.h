#pragma once
// Headless Chromium driven through its debugging protocol over a pair of
// pipes (NUL-ended JSON messages on descriptors 3 and 4), so that a test
// can open written pages and click in them as a user would.
#include <sys/types.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/engine/run/help/JsonValue.h"

namespace browser {

// A frame of the page: its name (of a frameset) and the address it shows.
struct Frame {
  std::string Id, Name, Url;
};

class HeadlessBrowser {
 public:
  // The program, or "" when it is not installed.
  static std::string Program();

  // Starts the browser with a fresh profile in profile (an empty folder)
  // and one blank page, attached. Throws std::runtime_error when it does
  // not answer.
  explicit HeadlessBrowser(const std::filesystem::path& profile);
  ~HeadlessBrowser();
  HeadlessBrowser(const HeadlessBrowser&) = delete;
  HeadlessBrowser& operator=(const HeadlessBrowser&) = delete;

  // Opens the address in the page and waits until it and its frames have
  // loaded.
  void Open(const std::string& url);
  // The page's frames below the top one, in document order.
  std::vector<Frame> Frames();
  // How many pages (tabs) are open.
  size_t PageCount();
  // The value of a script expression evaluated in the named frame ("" for
  // the top document); a string result as it is, any other as JSON.
  std::string Evaluate(const std::string& frameName, const std::string& expression);
  // A left-button click at the middle of the first element the CSS
  // selector finds in the named frame, once it is shown. False when it is
  // not shown within the patience of the browser.
  bool Click(const std::string& frameName, const std::string& selector);
  // Waits until the named frame shows an address ending with suffix; false
  // when it has not after the patience of the browser.
  bool WaitForFrame(const std::string& frameName, const std::string& suffix);
  // Waits until the script condition holds in the named frame; false when
  // it has not after the patience of the browser.
  bool WaitUntil(const std::string& frameName, const std::string& condition);

 private:
  using Clock = std::chrono::steady_clock;
  // Sends a command and gives back its result; events that come first are
  // kept for WaitForEvent. Throws std::runtime_error on an error answer or
  // a browser that does not answer.
  JsonValue Call(const std::string& method, const std::string& params = "{}", bool inPage = true);
  void WaitForEvent(const std::string& method);
  JsonValue Receive(Clock::time_point deadline);
  Frame FindFrame(const std::string& name);
  // Asks holds() again every little while until it is true or the browser's
  // patience runs out; a failed script counts as not yet.
  template <class Holds>
  bool Poll(Holds holds);

  pid_t pid_ = -1;
  int toBrowser_ = -1;
  int fromBrowser_ = -1;
  std::string received_;
  std::deque<JsonValue> events_;
  long nextId_ = 0;
  std::string session_;
};

}  // namespace browser

/*
 * Starts a headless browser as a child process and drives it with numbered JSON commands over two
 * pipes. Call writes a command and reads messages through Receive until the answer with its number
 * comes; messages without a number wait in events_ for WaitForEvent. The constructor attaches to a
 * page first, because later page commands carry the session this yields. Clicks and waits repeat a
 * question through Poll until it holds or the patience runs out. The buffers and the counter have
 * no lock, so one thread at a time may use an object.
 */
#include "tests/engine/run/help/HeadlessBrowser.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

#include "platform/Launcher.h"

extern char** environ;

namespace browser {

namespace {

// How long the browser may take over one step before the test gives up on
// it (a bound against a hang, not a measure).
constexpr std::chrono::seconds kPatience{30};

// A descriptor moved above the standard ones and the two the browser reads
// and writes, closed on exec.
int HighDescriptor(int fd) {
  // pipe() may hand out 3 or 4 itself, and the dup2 steps of the spawn would then overwrite an end
  // still needed. From 10 up there is no such clash.
  const int high = ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
  ::close(fd);
  return high;
}

// write may take fewer bytes than asked, so each round goes on from done.
void WriteAll(int fd, const std::string& bytes) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) throw std::runtime_error("the browser's pipe could not be written");
    done += static_cast<size_t>(n);
  }
}

}  // namespace

std::string HeadlessBrowser::Program() { return platform::FindOnPath("chromium"); }

HeadlessBrowser::HeadlessBrowser(const std::filesystem::path& profile) {
  int commands[2];
  int answers[2];
  if (::pipe(commands) != 0 || ::pipe(answers) != 0) throw std::runtime_error("no pipes for the browser");
  const int readCommands = HighDescriptor(commands[0]);
  toBrowser_ = HighDescriptor(commands[1]);
  fromBrowser_ = HighDescriptor(answers[0]);
  const int writeAnswers = HighDescriptor(answers[1]);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copies made by dup2 lack the close-on-exec flag, so in the browser 3 and 4 stay open while
  // the high originals vanish.
  posix_spawn_file_actions_adddup2(&actions, readCommands, 3);
  posix_spawn_file_actions_adddup2(&actions, writeAnswers, 4);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args = {Program(),
                                   "--headless",
                                   "--no-sandbox",
                                   "--disable-gpu",
                                   "--disable-quic",
                                   "--no-first-run",
                                   "--disable-background-networking",
                                   "--disable-component-update",
                                   "--disable-sync",
                                   "--window-size=1024,768",
                                   "--user-data-dir=" + profile.string(),
                                   "--remote-debugging-pipe",
                                   "about:blank"};
  // argv only points into the strings of args, so args must stay unchanged until the spawn
  // returns.
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // posix_spawn returns its error number directly, 0 for success. It does not search the path, so
  // argv[0] must already be a full one.
  const int failed = ::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  // The parent also gives up its copies of the browser's two ends. While it held the writing one,
  // a browser that exits would never show as end of file in Receive.
  posix_spawn_file_actions_destroy(&actions);
  ::close(readCommands);
  ::close(writeAnswers);
  if (failed != 0) {
    pid_ = -1;
    throw std::runtime_error("the browser could not be started");
  }
  // The blank page the browser opened with.
  std::string page;
  // There is no session yet, so this goes to the browser itself. Its answer also shows that the
  // browser has started.
  const JsonValue targets = Call("Target.getTargets", "{}", false);
  for (const JsonValue& target : targets["targetInfos"].Items()) {
    if (target["type"].Text() == "page") page = target["targetId"].Text();
  }
  if (page.empty()) throw std::runtime_error("the browser opened no page");
  // With flatten, messages of the session travel on the same pipe, marked by a sessionId field,
  // rather than wrapped in other messages.
  const JsonValue attached =
      Call("Target.attachToTarget", "{\"targetId\":" + JsonString(page) + ",\"flatten\":true}", false);
  session_ = attached["sessionId"].Text();
  // Load events are sent only after this, and Open waits for one.
  Call("Page.enable");
}

// Asks the browser to close, then checks every 20 ms whether it has exited and kills it after the
// patience. Either way waitpid collects it, so no zombie stays. A failed close command is ignored
// because the browser may drop the pipe before answering.
HeadlessBrowser::~HeadlessBrowser() {
  if (pid_ > 0) {
    try {
      Call("Browser.close", "{}", false);
    } catch (const std::runtime_error&) {
    }
    const auto deadline = Clock::now() + kPatience;
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
      if (Clock::now() > deadline) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  for (const int fd : {toBrowser_, fromBrowser_}) {
    if (fd >= 0) ::close(fd);
  }
}

// Returns the next whole message, reading more only when received_ holds no NUL. One read may
// bring several messages or a part of one: from {"id":1}, a NUL and {"me the first 8 bytes are
// parsed, 9 are erased and {"me stays for the next call.
JsonValue HeadlessBrowser::Receive(Clock::time_point deadline) {
  for (;;) {
    const size_t end = received_.find('\0');
    if (end != std::string::npos) {
      auto message = JsonValue::Parse(std::string_view(received_).substr(0, end));
      received_.erase(0, end + 1);
      if (!message) throw std::runtime_error("the browser sent a message that is not JSON");
      return *message;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd wait{fromBrowser_, POLLIN, 0};
    // A negative timeout would make poll wait forever, so left is tested first.
    if (left <= 0 || ::poll(&wait, 1, static_cast<int>(left)) <= 0) {
      throw std::runtime_error("the browser did not answer");
    }
    char block[65536];
    const ssize_t n = ::read(fromBrowser_, block, sizeof block);
    if (n <= 0) throw std::runtime_error("the browser closed its pipe");
    received_.append(block, static_cast<size_t>(n));
  }
}

// params must already be JSON text, as it is pasted in unquoted. The first call of all sends
// {"id":1,"method":"Target.getTargets","params":{}} and a NUL.
JsonValue HeadlessBrowser::Call(const std::string& method, const std::string& params, bool inPage) {
  const long id = ++nextId_;
  std::string message = "{\"id\":" + std::to_string(id) + ",\"method\":" + JsonString(method) + ",\"params\":" + params;
  if (inPage) message += ",\"sessionId\":" + JsonString(session_);
  message += "}";
  message += '\0';
  WriteAll(toBrowser_, message);
  // One deadline covers the whole call, so a stream of events cannot prolong it.
  const auto deadline = Clock::now() + kPatience;
  for (;;) {
    JsonValue answer;
    try {
      answer = Receive(deadline);
    } catch (const std::runtime_error& error) {
      throw std::runtime_error(method + ": " + error.what());
    }
    if (answer["id"].Type() != JsonValue::Kind::Number) {
      // A command the browser could not read is answered without its id.
      if (!answer["error"].IsNull()) throw std::runtime_error(method + ": " + answer["error"]["message"].Text());
      events_.push_back(std::move(answer));
      continue;
    }
    // Another number belongs to an earlier call that gave up waiting; its late answer is dropped.
    if (static_cast<long>(answer["id"].Number()) != id) continue;
    if (!answer["error"].IsNull()) throw std::runtime_error(method + ": " + answer["error"]["message"].Text());
    return answer["result"];
  }
}

// Takes kept events first, then new ones. Those passed over before the match are discarded, so
// events must be awaited in the order they arrive.
void HeadlessBrowser::WaitForEvent(const std::string& method) {
  const auto deadline = Clock::now() + kPatience;
  for (;;) {
    while (!events_.empty()) {
      const JsonValue event = std::move(events_.front());
      events_.pop_front();
      if (event["method"].Text() == method) return;
    }
    JsonValue message;
    try {
      message = Receive(deadline);
    } catch (const std::runtime_error& error) {
      throw std::runtime_error("waiting for " + method + ": " + error.what());
    }
    if (message["id"].Type() != JsonValue::Kind::Number) events_.push_back(std::move(message));
  }
}

void HeadlessBrowser::Open(const std::string& url) {
  // Cleared before the command, so that an earlier page's load event does not count. Clearing
  // after it could lose the new one, which Call may already have queued.
  events_.clear();
  Call("Page.navigate", "{\"url\":" + JsonString(url) + "}");
  WaitForEvent("Page.loadEventFired");
}

// Lists the direct children of the top frame; frames nested deeper are left out.
std::vector<Frame> HeadlessBrowser::Frames() {
  const JsonValue tree = Call("Page.getFrameTree");
  std::vector<Frame> frames;
  for (const JsonValue& child : tree["frameTree"]["childFrames"].Items()) {
    const JsonValue& frame = child["frame"];
    frames.push_back({frame["id"].Text(), frame["name"].Text(), frame["url"].Text()});
  }
  return frames;
}

size_t HeadlessBrowser::PageCount() {
  size_t pages = 0;
  const JsonValue targets = Call("Target.getTargets", "{}", false);
  for (const JsonValue& target : targets["targetInfos"].Items()) {
    if (target["type"].Text() == "page") ++pages;
  }
  return pages;
}

Frame HeadlessBrowser::FindFrame(const std::string& name) {
  for (const Frame& frame : Frames()) {
    if (frame.Name == name) return frame;
  }
  throw std::runtime_error("the page has no frame named " + name);
}

// A named frame is evaluated in an isolated world, which shares the document but not the variables
// of the page's own scripts. A number is cut to a whole one, 2.7 giving "2"; a value that is no
// string, boolean or number gives the name of its type.
std::string HeadlessBrowser::Evaluate(const std::string& frameName, const std::string& expression) {
  std::string params = "{\"expression\":" + JsonString(expression) + ",\"returnByValue\":true";
  if (!frameName.empty()) {
    const JsonValue world =
        Call("Page.createIsolatedWorld", "{\"frameId\":" + JsonString(FindFrame(frameName).Id) + "}");
    params += ",\"contextId\":" + std::to_string(static_cast<long>(world["executionContextId"].Number()));
  }
  const JsonValue result = Call("Runtime.evaluate", params + "}");
  // A script that throws still gets a normal answer, so Call does not notice it.
  if (!result["exceptionDetails"].IsNull()) {
    throw std::runtime_error("the script failed: " + result["exceptionDetails"]["exception"]["description"].Text());
  }
  const JsonValue& value = result["result"];
  if (value["type"].Text() == "string") return value["value"].Text();
  if (value["type"].Text() == "boolean") return value["value"].Bool() ? "true" : "false";
  if (value["type"].Text() == "number") return std::to_string(static_cast<long>(value["value"].Number()));
  return value["type"].Text();
}

bool HeadlessBrowser::Click(const std::string& frameName, const std::string& selector) {
  // Where the element is inside its frame, once it is shown (the frame may
  // still be loading), and where the frame is on the page.
  std::string box;
  const bool shown = Poll([&] {
    box = Evaluate(frameName, "(function(){var e=document.querySelector(" + JsonString(selector) +
                                  ");if(!e)return '';var r=e.getBoundingClientRect();"
                                  "if(r.width==0||r.height==0)return '';"
                                  "return (r.left+r.width/2)+' '+(r.top+r.height/2);})()");
    return !box.empty();
  });
  if (!shown) return false;
  std::string frameBox = "0 0";
  // Mouse events take page coordinates, so the frame's corner is added to the element's middle.
  if (!frameName.empty()) {
    frameBox = Evaluate("", "(function(){var r=document.getElementsByName(" + JsonString(frameName) +
                                ")[0].getBoundingClientRect();return r.left+' '+r.top;})()");
  }
  // stod stops at the blank. A box of "60 25" in a frame at "200 10" is clicked at 260, 35.
  const double x = std::stod(box) + std::stod(frameBox);
  const double y = std::stod(box.substr(box.find(' ') + 1)) + std::stod(frameBox.substr(frameBox.find(' ') + 1));
  for (const char* type : {"mousePressed", "mouseReleased"}) {
    Call("Input.dispatchMouseEvent", "{\"type\":\"" + std::string(type) + "\",\"x\":" + std::to_string(x) +
                                         ",\"y\":" + std::to_string(y) + ",\"button\":\"left\",\"clickCount\":1}");
  }
  return true;
}

// Tries at once, then every 50 ms. The deadline is checked only between tries, so a try that
// itself waits for the browser can overrun it.
template <class Holds>
bool HeadlessBrowser::Poll(Holds holds) {
  const auto deadline = Clock::now() + kPatience;
  for (;;) {
    try {
      if (holds()) return true;
    } catch (const std::runtime_error&) {
      // A frame between two documents has nothing to evaluate in.
    }
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

bool HeadlessBrowser::WaitForFrame(const std::string& frameName, const std::string& suffix) {
  return Poll([&] {
    for (const Frame& frame : Frames()) {
      // The length test comes first because the subtraction below is unsigned and would wrap for
      // an address shorter than suffix.
      if (frame.Name == frameName && frame.Url.size() >= suffix.size() &&
          frame.Url.compare(frame.Url.size() - suffix.size(), suffix.size(), suffix) == 0) {
        return true;
      }
    }
    return false;
  });
}

bool HeadlessBrowser::WaitUntil(const std::string& frameName, const std::string& condition) {
  // The !! turns any value into a boolean: a condition yielding 3 would otherwise come back as "3"
  // and never equal "true".
  return Poll([&] { return Evaluate(frameName, "!!(" + condition + ")") == "true"; });
}

}  // namespace browser

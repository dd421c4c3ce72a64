/*
 * Checks how a failure that turns up late is passed through the handlers of the blocks that were
 * open when the work was given. Each Stop adds its block to the route for as long as it lives,
 * Snapshot keeps the handlers for later, and Fail runs them from the innermost outwards. A handler
 * that throws passes its new exception on, and one that returns ends the matter.
 */
#include "engine/run/output/FailureRoute.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace fendrake {
namespace {

using Kind = FailureRoute::Kind;

// Handlers that note what they see of the failure being handled.
class FailureRouteTest : public ::testing::Test {
 protected:
  // Rethrows the exception being handled to read its text, so it may be called only while a
  // handler runs; with no exception in flight, the bare throw would end the program.
  static std::string Current() {
    try {
      throw;
    } catch (const std::runtime_error& e) {
      return e.what();
    }
  }
  // The new exception carries the name in front of the old text, so the final text shows the path
  // the failure took.
  FailureRoute::Handler Passing(std::string name) {
    return [this, name] {
      seen_.push_back(name + " saw " + Current());
      throw std::runtime_error(name + "::" + Current());
    };
  }
  // Returns normally, which marks the failure as dealt with; the tests use it for a root.
  FailureRoute::Handler Recording() {
    return [this] { seen_.push_back("recorded " + Current()); };
  }

  FailureRoute route_;
  std::vector<std::string> seen_;
};

TEST_F(FailureRouteTest, ALaterFailurePassesTheBlocksInnermostFirstAndEndsAtTheRoot) {
  FailureRoute::Handlers handlers;
  {
    const FailureRoute::Stop root(route_, Kind::Root, Recording());
    const FailureRoute::Stop builder(route_, Kind::Pass, Passing("Builder"));
    const FailureRoute::Stop rethrowing(route_, Kind::Pass);  // a block that only raises again
    const FailureRoute::Stop page(route_, Kind::Pass, Passing("Page"));
    EXPECT_TRUE(route_.Deferrable());
    // The handlers must be usable after the stops are gone, since Fail is called outside this
    // block.
    handlers = route_.Snapshot();
  }
  EXPECT_FALSE(route_.Deferrable());
  FailureRoute::Fail(handlers, std::make_exception_ptr(std::runtime_error("not written")));
  // Page turns "not written" into "Page::not written", the block without a handler changes
  // nothing, and Builder adds its name before the root records the result.
  EXPECT_EQ(seen_, (std::vector<std::string>{"Page saw not written", "Builder saw Page::not written",
                                             "recorded Builder::Page::not written"}));
}

struct DeferrableCase {
  const char* Label;
  std::vector<Kind> Kinds;  // the outermost first
  bool Deferrable;
};

TEST_F(FailureRouteTest, OnlyARouteToARootWithoutABarrierMayWait) {
  // The route is judged from the innermost block outwards as far as the first root, so a barrier
  // counts only inside that root.
  const DeferrableCase cases[] = {
      {"no block", {}, false},
      {"no root", {Kind::Pass, Kind::Pass}, false},
      {"root", {Kind::Root}, true},
      {"root then passes", {Kind::Root, Kind::Pass, Kind::Pass}, true},
      {"barrier inside the root", {Kind::Root, Kind::Pass, Kind::Barrier, Kind::Pass}, false},
      {"barrier outside the root", {Kind::Barrier, Kind::Root, Kind::Pass}, true},
  };
  for (const DeferrableCase& c : cases) {
    SCOPED_TRACE(c.Label);
    // A vector does not promise the order in which it destroys its elements, so the stops are
    // removed by hand below.
    std::vector<std::unique_ptr<FailureRoute::Stop>> stops;
    for (Kind kind : c.Kinds) stops.push_back(std::make_unique<FailureRoute::Stop>(route_, kind, Recording()));
    EXPECT_EQ(route_.Deferrable(), c.Deferrable);
    while (!stops.empty()) stops.pop_back();  // innermost first
  }
}

TEST_F(FailureRouteTest, TheSnapshotEndsAtTheInnermostRoot) {
  const FailureRoute::Stop outer(route_, Kind::Root, Passing("Outer"));
  const FailureRoute::Stop inner(route_, Kind::Root, Recording());
  const FailureRoute::Stop page(route_, Kind::Pass, Passing("Page"));
  FailureRoute::Fail(route_.Snapshot(), std::make_exception_ptr(std::runtime_error("x")));
  // Outer adds no entry, because the inner root already ended the route.
  EXPECT_EQ(seen_, (std::vector<std::string>{"Page saw x", "recorded Page::x"}));
}

TEST_F(FailureRouteTest, WithoutARootTheFailureReachesTheCaller) {
  const FailureRoute::Stop page(route_, Kind::Pass, Passing("Page"));
  // Page's handler throws and no block is left to take the exception, so it leaves Fail.
  EXPECT_THROW(FailureRoute::Fail(route_.Snapshot(), std::make_exception_ptr(std::runtime_error("x"))),
               std::runtime_error);
  // With no handlers at all, the original exception is raised again and not lost.
  EXPECT_THROW(FailureRoute::Fail({}, std::make_exception_ptr(std::runtime_error("x"))), std::runtime_error);
}

}  // namespace
}  // namespace fendrake

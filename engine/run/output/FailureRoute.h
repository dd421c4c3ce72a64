#pragma once
// The catch blocks that a page's failure passes on its way from the page's
// write to the list writer that records it and goes on with the next
// object. A page handed to the writer thread fails later, outside those
// blocks: its failure then passes the same blocks as kept here, so that it
// is logged, described and recorded as a page written at once would be.
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace fendrake {

class FailureRoute {
 public:
  // What a catch block does, run inside a catch block: raises the failure
  // again (after its log line, with its prefix) or records it and returns.
  using Handler = std::function<void()>;
  using Handlers = std::vector<std::shared_ptr<const Handler>>;

  enum class Kind {
    Root,     // records the failure and goes on: the end of a route
    Pass,     // does its part and raises the failure again
    Barrier,  // more work follows a page here: its pages are written at once
  };

  // A catch block on the route while it is alive; the innermost is the
  // last made.
  class Stop {
   public:
    Stop(FailureRoute& route, Kind kind, Handler handler = {});
    // A handler made once for many stops (or kept by the block itself).
    Stop(FailureRoute& route, Kind kind, std::shared_ptr<const Handler> handler);
    ~Stop();
    Stop(const Stop&) = delete;
    Stop& operator=(const Stop&) = delete;

   private:
    FailureRoute& route_;
  };

  // A page written here may be written later: the route ends in a root and
  // passes no barrier on the way.
  bool Deferrable() const;
  // The handlers from the innermost block to the route's root.
  Handlers Snapshot() const;
  // Raises failure and passes it through handlers, innermost first, each
  // inside its catch block as the blocks would have. A route that ends in
  // a root returns; what a handler raises past the last one reaches the
  // caller.
  static void Fail(const Handlers& handlers, const std::exception_ptr& failure);

 private:
  struct Entry {
    Kind EntryKind;
    std::shared_ptr<const Handler> Run;
  };
  std::vector<Entry> entries_;  // the outermost first
};

}  // namespace fendrake

#pragma once
// Fields held apart in a block made on first use and copied with the object
// that holds it: a large project holds tens of thousands of objects that
// never fill them, each of which would otherwise carry them inline.
#include <memory>

namespace fendrake {

template <class T>
class LazyBlock {
 public:
  LazyBlock() = default;
  LazyBlock(const LazyBlock& other) : block_(Copied(other)) {}
  LazyBlock& operator=(const LazyBlock& other) {
    if (this != &other) block_ = Copied(other);
    return *this;
  }
  LazyBlock(LazyBlock&&) noexcept = default;
  LazyBlock& operator=(LazyBlock&&) noexcept = default;

  T& Get() {
    if (!block_) block_ = std::make_unique<T>();
    return *block_;
  }
  // Without making it.
  const T* IfAny() const { return block_.get(); }
  T* IfAny() { return block_.get(); }
  void Reset() { block_.reset(); }

  // One member of the block without making it: without a block, an empty
  // one shared by every reader.
  template <class Member>
  const Member& MemberIfAny(Member T::*member) const {
    static const Member kNone{};
    return block_ ? (*block_).*member : kNone;
  }
  // Lets go of the block when each of the members named is empty: a block
  // whose lists are all let go reads the same as none.
  template <class... Member>
  void ResetWhenAllEmpty(Member T::*... members) {
    if (block_ && !(static_cast<bool>((*block_).*members) || ...)) block_.reset();
  }

 private:
  static std::unique_ptr<T> Copied(const LazyBlock& other) {
    return other.block_ ? std::make_unique<T>(*other.block_) : nullptr;
  }

  std::unique_ptr<T> block_;
};

}  // namespace fendrake

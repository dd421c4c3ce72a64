// The formatter library's sources arrive with its own issue; this keeps the
// shared library buildable until then.
namespace vossary {
int LibraryVersion() { return 1; }
}  // namespace vossary

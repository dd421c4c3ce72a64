#pragma once
// The values a page builder puts into a template, gathered first and then
// put in with one pass over the template. Text that one placeholder brings
// in is never searched for another, so an object named "##TopMenu", a
// description that mentions "##spTemplate" or a menu that carries the
// literal control identifier "##spTemplate_AT" stays as it was written.
// Where two placeholders start alike, the longer wins at a position
// ("##spTemplateTitle" is not "##spTemplate" followed by "Title").
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "engine/run/output/PageFragment.h"
#include "platform/Text.h"

namespace fendrake {

enum class PlaceholderMatch {
  IgnoreCase,     // every occurrence, ASCII case ignored
  WithCase,       // every occurrence, exact case
  FirstWithCase,  // the first exact occurrence only
};

// A placeholder as a page builder names it. One written as a literal
// lasts as long as the program and is only pointed to; any other text is
// copied, so it may change or go once it is given. (Every page fills some
// forty placeholders, nearly all literals.)
class PlaceholderName {
 public:
  template <size_t N>
  PlaceholderName(const char32_t (&literal)[N]) : view_(literal, N - 1) {}  // NOLINT: implicit on purpose
  PlaceholderName(platform::TextView text) : copy_(text) {}                  // NOLINT
  PlaceholderName(const platform::Text& text) : copy_(text) {}               // NOLINT
  platform::TextView View() const { return copy_.empty() ? view_ : platform::TextView(copy_); }

 private:
  platform::TextView view_;
  platform::Text copy_;
};

class PagePlaceholders {
 public:
  // Sets the value of a placeholder. The first value given for a
  // placeholder is the one used, as when the template is filled step by
  // step and the placeholder is gone after its first replacement.
  void Fill(PlaceholderName placeholder, platform::Text value, PlaceholderMatch match = PlaceholderMatch::IgnoreCase);
  // The same for a large value that the caller keeps alive until the page
  // is made (an owner's source HTML shown on many pages): it is not copied.
  void FillView(PlaceholderName placeholder, platform::TextView value,
                PlaceholderMatch match = PlaceholderMatch::IgnoreCase);
  // The same for a value with parts written only when the page is.
  void FillFragment(PlaceholderName placeholder, PageFragment value,
                    PlaceholderMatch match = PlaceholderMatch::IgnoreCase);
  bool Has(platform::TextView placeholder) const;

  // The template with every filled placeholder replaced; placeholders
  // that nobody filled stay in the page as they are.
  platform::Text Apply(platform::TextView page) const;
  // The same page as the pieces that make it, in order: parts of the
  // template and the values. They point into the template and the values,
  // so they are read before either changes.
  // A fragment's value is joined into a text the placeholders keep.
  std::vector<platform::TextView> Pieces(platform::TextView page) const;
  // The same page given to emit in order, a fragment's writers writing
  // their parts as they come: the page is never held whole.
  void Write(platform::TextView page, const PageEmit& emit) const;

  // One step of a filled template: a stretch of the template's own text, or
  // the value of an entry.
  static constexpr size_t kTemplateText = SIZE_MAX;
  struct Step {
    size_t From = 0;  // the stretch of the template
    size_t Size = 0;
    size_t Entry = kTemplateText;  // else the entry whose value stands here
  };

 private:
  struct Entry {
    PlaceholderName Name;
    platform::Text Value;
    PlaceholderMatch Match;
    bool ByView = false;  // the value is View, kept alive by the caller
    platform::TextView View;
    std::shared_ptr<const PageFragment> Fragment;  // the value, when set
    platform::TextView Read() const { return ByView ? View : platform::TextView(Value); }
    platform::TextView Placeholder() const { return Name.View(); }
  };
  // Whether a value for placeholder is taken (none was, and it names
  // something); room is made for it.
  bool Accepts(platform::TextView placeholder);
  // Walks the template: text for its stretches between replacements, value
  // for each replaced placeholder, in order.
  template <class Text, class Value>
  void Walk(platform::TextView page, const Text& text, const Value& value) const;
  // The steps of the template filled with these entries, kept from an
  // earlier page of the same template and placeholders when there was one.
  std::shared_ptr<const std::vector<Step>> Cut(platform::TextView page) const;
  std::vector<Step> CutAnew(platform::TextView page) const;
  void Reserve();
  template <class Keys>
  bool SameKeys(const Keys& keys) const;
  std::vector<Entry> entries_;
  uint64_t keyBits_ = 0;  // the bits of the filled placeholders
  // The joined fragments that Pieces views.
  mutable std::list<platform::Text> joined_;
};

}  // namespace fendrake

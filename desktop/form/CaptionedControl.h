#pragma once
// A control with a caption: labels, frames, buttons, check boxes and option
// buttons.
#include "desktop/form/Control.h"

namespace desktop::form {

class CaptionedControl : public Control {
 public:
  using Control::Control;
  const Text& Caption() const { return caption_; }
  void SetCaption(Text value) {
    if (caption_ == value) return;
    caption_ = std::move(value);
    NotifyChanged();
  }

 private:
  Text caption_;
};

// A label or a frame: a caption and nothing to click.
class Label : public CaptionedControl {
 public:
  using CaptionedControl::CaptionedControl;
};

class Frame : public CaptionedControl {
 public:
  using CaptionedControl::CaptionedControl;
};

// One page of a form that shows one page at a time: moved into view (left
// edge 120 twips) or put away (-20000).
class Page : public CaptionedControl {
 public:
  using CaptionedControl::CaptionedControl;
  static constexpr int kInView = 120;
  static constexpr int kPutAway = -20000;
  int Left() const { return left_; }
  void SetLeft(int value) {
    if (left_ == value) return;
    left_ = value;
    NotifyChanged();
  }
  bool InView() const { return left_ >= 0 && Visible(); }

 private:
  int left_ = kInView;
};

}  // namespace desktop::form

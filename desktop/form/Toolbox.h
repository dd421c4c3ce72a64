#pragma once
// Every kind of control a window of the desktop programs is made of, with
// the form that names them and the designer that lays them down. A window's
// control set takes them all with one using-directive for the toolbox.
#include "desktop/form/Button.h"
#include "desktop/form/CaptionedControl.h"
#include "desktop/form/CheckBox.h"
#include "desktop/form/ComboBox.h"
#include "desktop/form/Designer.h"
#include "desktop/form/Form.h"
#include "desktop/form/OptionButton.h"
#include "desktop/form/ProgressBar.h"
#include "desktop/form/TabStrip.h"
#include "desktop/form/TextBox.h"
#include "desktop/form/TreeView.h"

namespace desktop::form::toolbox {

using form::Button;
using form::CaptionedControl;
using form::CheckBox;
using form::ComboBox;
using form::Designer;
using form::Form;
using form::Frame;
using form::Label;
using form::OptionButton;
using form::OptionGroup;
using form::Page;
using form::ProgressBar;
using form::TabStrip;
using form::TextBox;
using form::TreeView;

}  // namespace desktop::form::toolbox

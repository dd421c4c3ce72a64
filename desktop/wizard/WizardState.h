#pragma once
// The wizard's form-level values: where it stands, what the user asked for
// while a long operation ran, and the project being worked on.
#include <array>
#include <cstdint>
#include <memory>

#include "fendrake/Attributes.h"
#include "platform/Text.h"

namespace desktop::wizard {

using platform::Text;

struct StepRow {
  Text header;    // the step's instruction text
  bool canGoBack;
};

struct WizardState {
  int mintStep = 1;
  int mintReturnStep = 0;  // the step a failed check asks to return to; 0 none
  std::array<StepRow, 8> mvarSteps{};
  int mlngHelpContext = 0;

  bool mblnBuildingTree = false;
  bool mblnBackPending = false;
  bool mblnSettingChecks = false;
  bool mblnAbortRequested = false;
  bool mblnCloseWithoutAsking = false;
  bool mblnSourceChanged = false;
  bool mblnHTMLHelpAvailable = false;
  bool mblnAclAvailable = false;
  bool mblnAsked = false;
  bool mblnUnloaded = false;

  Text mstrHelpFile;
  Text mstrSourceFolder;
  Text mstrOutputFolder;
  Text mstrOutputFile;
  Text mstrProjectFile;
  Text mstrProjectName;
  Text mstrExtension;  // the custom file mask, with its dot
  int mintDialect = 0;
  int32_t mlngRecentMaxCount = 11;
  // Found by the component check; every run passes them to the engine.
  Text gstrHelpCompilerFolder;
  Text gstrXMLProgID;

  fendrake::AttributesPtr mobjSettings = std::make_shared<fendrake::Attributes>();
  fendrake::AttributesPtr mobjSavedFiles = std::make_shared<fendrake::Attributes>();
  fendrake::AttributesPtr mobjSelectedFiles = std::make_shared<fendrake::Attributes>();
  // The files an external file list names (full paths).
  fendrake::AttributesPtr mobjExternalFiles = std::make_shared<fendrake::Attributes>();
};

}  // namespace desktop::wizard

#pragma once
// The installation texts a run builds its pages and help project from,
// read by the installation loader (empty until loaded).
#include "platform/Text.h"

namespace fendrake {

struct TemplateSet {
  platform::Text Example;       // template.nhtml
  platform::Text HelpIndex;     // template.nhhk
  platform::Text Source;        // template_at.nhtml: source and group pages
  platform::Text HelpContents;  // template.nhhc
  platform::Text HelpProject;   // template.nhhp
  platform::Text Index;         // template_ix.nhtml
  platform::Text Procedure;     // template_sp.nhtml: procedures and generic batches
  platform::Text Table;         // template_tbl.nhtml
  platform::Text Trigger;       // template_trg.nhtml
  platform::Text View;          // template_vw.nhtml
  platform::Text UDT;           // template_udt.nhtml: types and synonyms
  platform::Text Function;      // template_fn.nhtml
  platform::Text Role;          // template_rl.nhtml
  platform::Text Message;       // template_msg.nhtml
  platform::Text Report;        // template_rdl.nhtml
  platform::Text Frameset;      // Brevam.htm
};

}  // namespace fendrake

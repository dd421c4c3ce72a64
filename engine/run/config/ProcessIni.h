#pragma once
// The project configuration a run reads before its first source file.
#include "fendrake/HTMLGenerator.h"

namespace fendrake {

// The type catalogue; the project INI file ("Cartalune.ini", else
// "Mirelta.ini") in SourcePath; the XML project file it names with
// "##XMLINCLUDE" (else "Cartalune.xml"), whose Dialect is applied first;
// the dialect's language file; then either the XML project file or the INI
// file's tags, with the standard layout and the section titles. Raises
// nothing.
void ProcessIni(HTMLGenerator& generator);

}  // namespace fendrake

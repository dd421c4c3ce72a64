/*
 * Gives the header text for ids 101 to 108, which BuildStepTable copies into the step rows. An
 * unknown id yields an empty text, not an error, so a row with a wrong id would show a blank
 * header.
 */
#include "desktop/wizard/StringTable.h"

namespace desktop::wizard {

platform::Text LoadResString(int id) {
  switch (id) {
    case 101:
      return U"Produce reference documentation for SQL Server, Firebird and SQL Anywhere databases.  Start by "
             U"selecting or creating a project.";
    case 102: return U"Select source options for the project";
    case 103: return U"Select the files to include in this project.";
    case 104: return U"Click Finish to build the project";
    case 105: return U"Processing has completed.";
    case 106: return U"Please name the project, select the SQL parser and which object types to include.";
    case 107: return U"Select the SQL options to use for output.";
    case 108: return U"Select the output location and options";
    default: return {};
  }
}

}  // namespace desktop::wizard

// Opening a spreadsheet file for the user: the program is started on its
// own through the program launcher, with the file's full path as its only
// argument (so a name that starts with "-" is never taken for an option).
#pragma once

#include <QString>

namespace korva::spreadsheet {

// The key of the local settings that names the user's spreadsheet program.
inline constexpr char spreadsheetProgramSetting[] = "spreadsheet/program";

// In the program the local settings name. Throws SpreadsheetError when none
// is named, it is not found, or it does not start.
void openInConfiguredProgram(const QString &fileName);
// In LibreOffice: soffice, else localc, found on the PATH. Throws
// SpreadsheetError when neither is found or the one found does not start.
void openInLibreOffice(const QString &fileName);

} // namespace korva::spreadsheet

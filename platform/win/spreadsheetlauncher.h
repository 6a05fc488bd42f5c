#pragma once
// Opening a file in the spreadsheet program, where the Windows program had the shell start
// "Excel.exe" or "scalc.exe" with the file as the parameter. There is no Excel here: both open the
// file in the office suite's Calc ("libreoffice --calc" with the parameters the Windows program
// gave, so Calc's own "-o" is kept) when it is installed, else with the desktop's program for the
// file. Unicode text (the grid's text export), which Excel opens as tab-separated cells, reaches
// Calc with its import options (tab-separated UTF-16, Turkish numbers and dates, formulas
// evaluated), so that it opens without the Text Import dialog in either mode; any other file
// opens as it is. Everything is started through the shell runner in use. Tests put a launcher of
// their own in place, or set the office program.

#include <QString>

namespace vt::win {

class TSpreadsheetLauncher {
public:
    virtual ~TSpreadsheetLauncher() = default;

    // Opens what AProgram ("Excel.exe", "scalc.exe") was started with: the file named last in
    // the Windows parameter string AParams (quoted as QuoteArgument does when it holds blanks or
    // quotes), which the office gets as one argument, an absolute path, after the import options
    // of Unicode text. False when nothing could be started.
    virtual bool Launch(const QString& AProgram, const QString& AParams) = 0;
};

// The launcher in use: the one set by SetSpreadsheetLauncher, else the system's.
TSpreadsheetLauncher& SpreadsheetLauncher();
// Puts ALauncher in place (nullptr: the system's) and returns the one it replaces (nullptr when
// that was the system's). The caller keeps ALauncher alive while it is in place.
TSpreadsheetLauncher* SetSpreadsheetLauncher(TSpreadsheetLauncher* ALauncher);

// The office program the system's launcher starts: the one set by SetSpreadsheetOffice, else
// "libreoffice" from the search path; "" when there is none.
QString SpreadsheetOffice();
// Replaces the office program ("" goes back to the search path; a name no file answers to
// means none is installed).
void SetSpreadsheetOffice(const QString& AProgram);

// True when the office holds AFileName open. Calc marks such a file with ".~lock.<name>#" beside
// it and does not lock the file itself, so nothing stops another program writing over it.
bool SpreadsheetHoldsFile(const QString& AFileName);

}  // namespace vt::win

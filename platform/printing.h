#pragma once
// Printing of plain text through the system's printers, and the printer and page set-up
// dialogs. The dialogs go through the dialog script (DialogKind::Modal), so tests answer
// them; printing with no printer installed prints nothing and says so.
#include <string>
#include <vector>

// True when the system has at least one printer.
bool HasPrinter();

// Prints the lines as one job named `jobTitle` in a fixed-pitch font on the chosen printer
// with the chosen page set-up. False with a message in `error` when there is no printer or
// the job could not be started (in `language`).
bool PrintLines(const std::string& jobTitle, const std::vector<std::string>& lines, int language, std::string* error);

// The printer set-up and page set-up dialogs (the page starts as A4 with margins of 25 mm).
// False when the user cancelled or there is no printer to set up (`error` says which).
bool ShowPrinterSetup(const std::string& title, int language, std::string* error);
bool ShowPageSetup(const std::string& title, int language, std::string* error);

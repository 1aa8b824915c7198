#pragma once
// "print.cfg" in the program folder: seven lines, the report-in-background switch, the
// viewer program and five paths (program folder, report data folder, RTF template, finished
// reports folder, temporary folder). The settings are the program's (ProgramSettings).
#include <filesystem>
#include <string>

#include "model/program_settings.h"

class ModelDocument;

// Start values of the settings before print.cfg is read: the viewer is the word processor
// (kDefaultViewer), ProgramDir the program folder, the template "PIC/P1.rtf" in it, the other paths
// empty.
void SetPrintCfgDefaults(ProgramSettings& program);

// The paths of the program's own installation: ProgramDir the program folder, then its
// "DATA", "PIC/P1.rtf", "REP" and "TEMP".
void SetProgramFolderPaths(ProgramSettings& program);

struct PrintCfgReadResult {
  bool opened = false;
  int linesRead = 0;
  std::string error;  // a first line that is not a number (the setting kept its value)
};

// Reads the file into the settings: lines beyond the end keep their values, a last line
// without a line end counts, line 3 loses a final "." and a first line that is not a
// decimal integer leaves ReportsInBackground as it was.
PrintCfgReadResult ReadPrintCfgFile(ProgramSettings& program, const std::filesystem::path& file, int language);

// The one "print.cfg" of the program: in the program folder, read and written there whatever
// folder its third line names.
std::filesystem::path PrintCfgPath();

// Reads PrintCfgPath(), then empties status panel 0 and shows the open model's folder in
// status panel 1 (through the document's host).
void ReadPrintCfg(ProgramSettings& program, ModelDocument& doc);

// Writes the seven lines in place of the file. False with the reason (in `language`) when it
// cannot be created or written.
bool WritePrintCfgFile(const ProgramSettings& program, const std::filesystem::path& file, int language,
                       std::string* error = nullptr);

// The "print.cfg" an installed copy comes with: the word processor and the program folder's
// own paths (SetProgramFolderPaths), written at start when the program folder has none, so
// the first report finds its folders. A print.cfg already there is never replaced. False with
// the reason when it could not be written.
bool InstallPrintCfg(int language, std::string* error = nullptr);

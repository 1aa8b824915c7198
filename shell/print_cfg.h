#pragma once
// "print.cfg" in the program folder: seven lines, the report-in-background switch, the
// viewer program and five paths (program folder, report data folder, RTF template, finished
// reports folder, temporary folder). The settings are the program's (ProgramSettings).
#include <filesystem>
#include <string>

#include "model/program_settings.h"

class ModelDocument;

// Start values of the settings before print.cfg is read: the viewer is the desktop's
// opener, ProgramDir the program folder, the template "PIC/P1.rtf" in it, the other paths
// empty.
void SetPrintCfgDefaults(ProgramSettings& program);

struct PrintCfgReadResult {
  bool opened = false;
  int linesRead = 0;
  std::string error;  // a first line that is not a number (the setting kept its value)
};

// Reads the file into the settings: lines beyond the end keep their values, a last line
// without a line end counts, line 3 loses a final "." and a first line that is not a
// decimal integer leaves ReportsInBackground as it was.
PrintCfgReadResult ReadPrintCfgFile(ProgramSettings& program, const std::filesystem::path& file);

// The one "print.cfg" of the program: in the program folder, read and written there whatever
// folder its third line names.
std::filesystem::path PrintCfgPath();

// Reads PrintCfgPath(), then empties status panel 0 and shows the open model's folder in
// status panel 1 (through the document's host).
void ReadPrintCfg(ProgramSettings& program, ModelDocument& doc);

// Writes the seven lines in place of the file. False with the reason when it cannot be
// created or written.
bool WritePrintCfgFile(const ProgramSettings& program, const std::filesystem::path& file, std::string* error = nullptr);

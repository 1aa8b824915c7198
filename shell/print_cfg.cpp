/*
 * Reads print.cfg into program-wide variables, where the settings live here instead of in a passed
 * record. SetPrintCfgDefaults has to run before ReadPrintCfg, because the file is looked for in
 * ProgramDir. Each line read replaces one variable, so a short file leaves the later ones at their
 * start values.
 */
#include "shell/print_cfg.h"

#include <system_error>

#include "model/cp1251.h"
#include "model/model_data.h"
#include "model/model_folder.h"
#include "model/program_folder.h"
#include "model/text_utils.h"
#include "platform/viewer.h"
#include "shell/shell_globals.h"
#include "texts/lang_text.h"

namespace fs = std::filesystem;

void SetPrintCfgDefaults() {
  ReportsInBackground = 0;
  ViewerProgram = kDefaultViewer;
  ProgramDir = VeltProgramDir().string();
  PrintDataDir.clear();
  PrintTemplate = (VeltProgramDir() / "PIC" / "P1.rtf").string();
  ReportDir.clear();
  TempDir.clear();
}

PrintCfgReadResult ReadPrintCfgFile(const fs::path& file) {
  PrintCfgReadResult result;
  TextLineReader reader(file);
  if (!reader.IsOpen()) return result;
  result.opened = true;
  // The null slot stands for the numeric first line, which never reaches the assignment below.
  std::string* texts[] = {nullptr, &ViewerProgram, &ProgramDir, &PrintDataDir, &PrintTemplate, &ReportDir, &TempDir};
  std::string line;
  for (int i = 0; i < 7 && reader.ReadTextLine(line); ++i) {
    ++result.linesRead;
    if (i == 0) {
      try {
        ReportsInBackground = ParseStrictInt(line);
      } catch (const ConversionError& e) {
        // A damaged first line must not stop the program: the setting keeps its value.
        result.error = e.what();
      }
      continue;
    }
    std::string value = Cp1251ToUtf8(line);
    if (i == 2 && !value.empty() && value.back() == '.') value.pop_back();
    *texts[i] = std::move(value);
  }
  return result;
}

void ReadPrintCfg() {
  ReadPrintCfgFile(fs::path(ProgramDir) / "print.cfg");
  std::error_code ec;
  const fs::path here = fs::current_path(ec);
  ModelFolderUi& ui = GetModelFolderUi();
  ui.Status(0, LangText(LangEnglish, 945));
  // When the working folder cannot be determined, the panel is emptied instead of keeping an old
  // path.
  ui.Status(1, ec ? std::string() : here.string());
}

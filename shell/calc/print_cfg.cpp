/*
 * Moves the seven settings of print.cfg between ProgramSettings and a text file, and supplies
 * their start values. In memory the texts are UTF-8, in the file CP1251, so reading and writing
 * convert in opposite directions. The line order is fixed by two lists, one in ReadPrintCfgFile
 * and one in WritePrintCfgFile, which have to stay in step. InstallPrintCfg combines both sets of
 * start values and writes them through the same writer.
 */
#include "shell/calc/print_cfg.h"

#include "model/cp1251.h"
#include "model/model_document.h"
#include "model/program_folder.h"
#include "model/program_settings.h"
#include "model/text_utils.h"
#include "texts/lang_text.h"

namespace fs = std::filesystem;

void SetPrintCfgDefaults(ProgramSettings& program) {
  program.ReportsInBackground = 0;
  program.ViewerProgram = kDefaultViewer;
  program.ProgramDir = VeltProgramDir().string();
  program.PrintDataDir.clear();
  program.PrintTemplate = (VeltProgramDir() / "PIC" / "P1.rtf").string();
  program.ReportDir.clear();
  program.TempDir.clear();
}

void SetProgramFolderPaths(ProgramSettings& program) {
  // Normalizing can leave a slash at the end, which the loop below strips; the size test keeps the
  // root folder "/" from becoming empty.
  std::string dir = VeltProgramDir().lexically_normal().string();
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  program.ProgramDir = dir;
  program.PrintDataDir = (fs::path(dir) / "DATA").string();
  program.PrintTemplate = (fs::path(dir) / "PIC" / "P1.rtf").string();
  program.ReportDir = (fs::path(dir) / "REP").string();
  program.TempDir = (fs::path(dir) / "TEMP").string();
}

PrintCfgReadResult ReadPrintCfgFile(ProgramSettings& program, const fs::path& file, int language) {
  PrintCfgReadResult result;
  TextLineReader reader(file);
  if (!reader.IsOpen()) return result;
  result.opened = true;
  std::string* texts[] = {nullptr,
                          &program.ViewerProgram,
                          &program.ProgramDir,
                          &program.PrintDataDir,
                          &program.PrintTemplate,
                          &program.ReportDir,
                          &program.TempDir};
  std::string line;
  // The count is tested before reading, so an eighth line is never fetched.
  for (int i = 0; i < 7 && reader.ReadTextLine(line); ++i) {
    ++result.linesRead;
    if (i == 0) {
      try {
        program.ReportsInBackground = ParseStrictInt(line, language);
      } catch (const ConversionError& e) {
        // A damaged first line must not stop the program: the setting keeps its value.
        result.error = e.what();
      }
      continue;
    }
    std::string value = Cp1251ToUtf8(line);
    // Just one point goes: "/opt/velt." becomes "/opt/velt", and "/opt/velt.." keeps one.
    if (i == 2 && !value.empty() && value.back() == '.') value.pop_back();
    *texts[i] = std::move(value);
  }
  return result;
}

fs::path PrintCfgPath() { return VeltProgramDir() / "print.cfg"; }

void ReadPrintCfg(ProgramSettings& program, ModelDocument& doc) {
  DocumentHost& host = doc.Host();
  ReadPrintCfgFile(program, PrintCfgPath(), host.Language());
  host.Status(0, LangText(host.Language(), 945));
  host.Status(1, doc.Folder().string());
}

bool WritePrintCfgFile(const ProgramSettings& program, const fs::path& file, int language, std::string* error) {
  TextFileWriter out(file, language);
  out.WriteLine(FormatInt(program.ReportsInBackground));
  for (const std::string* text : {&program.ViewerProgram, &program.ProgramDir, &program.PrintDataDir,
                                  &program.PrintTemplate, &program.ReportDir, &program.TempDir})
    out.WriteLine(Utf8ToCp1251(*text));
  // The result of Close decides for the whole file, so it must be called before the error text is
  // taken.
  const bool ok = out.Close();
  if (!ok && error) *error = out.Error();
  return ok;
}

bool InstallPrintCfg(int language, std::string* error) {
  const fs::path file = PrintCfgPath();
  std::error_code ec;
  // A failed check counts as a file that is present: nothing is written and the result is true, so
  // an existing file cannot be overwritten by mistake.
  if (fs::exists(file, ec) || ec) return true;
  ProgramSettings shipped;
  SetPrintCfgDefaults(shipped);
  // Has to come second: it replaces the paths set by SetPrintCfgDefaults, while the switch and the
  // viewer stay.
  SetProgramFolderPaths(shipped);
  return WritePrintCfgFile(shipped, file, language, error);
}

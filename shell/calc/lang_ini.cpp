/*
 * Reads and writes the one-line file that holds the interface language.
 */
#include "shell/calc/lang_ini.h"

#include "model/text_utils.h"

namespace fs = std::filesystem;

fs::path LangIniPath(const fs::path& programDir) { return programDir / "li.ini"; }

LangIniReadResult ReadLangIni(const fs::path& file, int language) {
  LangIniReadResult result;
  TextLineReader reader(file);
  std::string line;
  // A file that does not open and one without a line both give read false with an empty error.
  if (!reader.IsOpen() || !reader.ReadTextLine(line)) return result;
  try {
    result.language = ParseStrictInt(line, language);
    // Reached only when the parse did not throw, so read and error are not both set.
    result.read = true;
  } catch (const ConversionError& e) {
    // A damaged file must not stop the program: the language stays Russian.
    result.error = e.what();
  }
  return result;
}

bool LL_Write(const fs::path& programDir, int language, std::string* error) {
  TextFileWriter writer(LangIniPath(programDir), language);
  writer.WriteLine(FormatInt(language));
  const bool ok = writer.Close();
  if (!ok && error) *error = writer.Error();
  return ok;
}

#pragma once
// "li.ini" in the program folder: one line, the interface language (0 Russian, any other
// value English). Read at start-up into the main window's ProgramState::LangEnglish, written
// when the program quits.
#include <filesystem>
#include <string>

struct LangIniReadResult {
  bool read = false;  // a value was read into `language`
  int language = 0;   // the value read
  std::string error;  // the first line was not a number: nothing was read
};

// li.ini of the program folder.
std::filesystem::path LangIniPath(const std::filesystem::path& programDir);

// Reads the language of `file`; a damaged file is told in `language`.
LangIniReadResult ReadLangIni(const std::filesystem::path& file, int language);

// Writes `language` to li.ini of the program folder; false with a message (in that language)
// when it cannot be written.
bool LL_Write(const std::filesystem::path& programDir, int language, std::string* error = nullptr);

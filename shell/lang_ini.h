#pragma once
// "li.ini" in the program folder: one line, the interface language LangEnglish (0 Russian,
// any other value English). Read at start-up, written when the program quits.
#include <filesystem>
#include <string>

struct LangIniReadResult {
  bool read = false;  // a value was read into LangEnglish
  std::string error;  // the first line was not a number: LangEnglish stayed as it was
};

// li.ini of the program folder.
std::filesystem::path LangIniPath(const std::filesystem::path& programDir);

// Reads `file` into LangEnglish.
LangIniReadResult ReadLangIni(const std::filesystem::path& file);

// Writes LangEnglish to li.ini of the program folder; false with a message when it cannot
// be written.
bool LL_Write(const std::filesystem::path& programDir, std::string* error = nullptr);

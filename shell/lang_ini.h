#pragma once
// "li.ini" in the program folder: one line, the interface language LangEnglish (0 Russian,
// any other value English). Read at start-up, written when the program quits.
#include <filesystem>
#include <string>

struct LangIniReadResult {
  bool read = false;   // a value was read into LangEnglish
  std::string error;   // the first line was not a number: LangEnglish stayed as it was
};

// Reads ProgramDir/li.ini (or `file` when given) into LangEnglish.
LangIniReadResult ReadLangIni(const std::filesystem::path& file = {});

// Writes LangEnglish to ProgramDir/li.ini; false with a message when it cannot be written.
bool LL_Write(std::string* error = nullptr);

std::filesystem::path LangIniPath();

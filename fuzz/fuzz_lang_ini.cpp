// Reads arbitrary bytes as li.ini, the interface language of the program folder. Only a
// first line that is a whole number changes the language; anything else leaves it as it was
// with one short message (none for an empty file). A language read writes back and reads
// again as the same number, and every language value has the catalogue's texts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "shell/lang_ini.h"
#include "texts/lang_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& folder = fuzz_support::Folder("velt_fuzz_lang");
  if (!fuzz_support::WriteInput(LangIniPath(folder), data, size)) return 0;

  constexpr int kBefore = -7;  // a value no file of the program holds
  LangEnglish = kBefore;
  const LangIniReadResult first = ReadLangIni(LangIniPath(folder));
  if (first.read != first.error.empty() && size != 0) std::abort();
  if (!first.read && LangEnglish != kBefore) std::abort();
  if (size == 0 && (first.read || !first.error.empty())) std::abort();
  if (first.error.size() > 600) std::abort();
  if (LangText(LangEnglish, 10).empty()) std::abort();
  if (!first.read) return 0;

  const int read = LangEnglish;
  if (!LL_Write(folder)) return 0;
  LangEnglish = kBefore;
  const LangIniReadResult second = ReadLangIni(LangIniPath(folder));
  if (!second.read || !second.error.empty() || LangEnglish != read) std::abort();
  return 0;
}

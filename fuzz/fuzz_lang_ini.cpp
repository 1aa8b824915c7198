// Reads arbitrary bytes as li.ini, the interface language of the program folder. Only a
// first line that is a whole number gives a language; anything else gives none, with one
// short message (none for an empty file). A language read writes back and reads again as
// the same number, and every language value has the catalogue's texts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "shell/calc/lang_ini.h"
#include "texts/lang_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& folder = fuzz_support::Folder("velt_fuzz_lang");
  if (!fuzz_support::WriteInput(LangIniPath(folder), data, size)) return 0;

  const LangIniReadResult first = ReadLangIni(LangIniPath(folder), 0);
  if (first.read != first.error.empty() && size != 0) std::abort();
  if (size == 0 && (first.read || !first.error.empty())) std::abort();
  if (first.error.size() > 600) std::abort();
  if (!first.read) return 0;
  if (LangText(first.language, 10).empty()) std::abort();

  if (!LL_Write(folder, first.language)) return 0;
  const LangIniReadResult second = ReadLangIni(LangIniPath(folder), 0);
  if (!second.read || !second.error.empty() || second.language != first.language) std::abort();
  return 0;
}

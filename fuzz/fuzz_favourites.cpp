// Reads arbitrary bytes as base.ini, the list of favourite models: whole entries of five
// lines only, no more entries than the file has lines for. The entries read write back and
// read again as the same list (blank entries dropped, line breaks inside a field made
// blanks), and a second round changes nothing more.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "shell/calc/favourites_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& folder = fuzz_support::Folder("velt_fuzz_favourites");
  const auto file = folder / "base.ini";
  if (!fuzz_support::WriteInput(file, data, size)) return 0;

  const FavouritesRead first = ReadFavourites(file);
  if (!first.opened) std::abort();
  std::size_t lineEnds = 0;
  for (std::size_t i = 0; i < size; ++i) lineEnds += data[i] == '\n';
  const std::size_t lines = lineEnds + (size > 0 && data[size - 1] != '\n' ? 1 : 0);
  if (first.entries.size() != lines / kFavouriteFields) std::abort();

  if (!WriteFavourites(file, first.entries, 0)) return 0;
  const FavouritesRead second = ReadFavourites(file);
  std::size_t kept = 0;
  for (const FavouriteEntry& e : first.entries) kept += !e.Blank();
  if (second.entries.size() != kept) std::abort();
  for (const FavouriteEntry& e : second.entries)
    for (const std::string& field : e.fields)
      if (field.find_first_of("\r\n") != std::string::npos) std::abort();

  if (!WriteFavourites(file, second.entries, 0)) return 0;
  if (ReadFavourites(file).entries != second.entries) std::abort();
  return 0;
}

/*
 * Loads and saves the favourites list as fixed groups of text lines, converting between the file's
 * Windows-1251 and the UTF-8 held in memory.
 */
#include "shell/calc/favourites_file.h"

#include <algorithm>

#include "model/cp1251.h"
#include "model/program_folder.h"
#include "model/text_utils.h"

bool FavouriteEntry::Blank() const {
  return std::all_of(fields.begin(), fields.end(), [](const std::string& f) { return f.empty(); });
}

std::filesystem::path FavouritesPath() { return VeltProgramDir() / "base.ini"; }

FavouritesRead ReadFavourites(const std::filesystem::path& path) {
  FavouritesRead result;
  TextLineReader in(path);
  if (!in.IsOpen()) return result;
  // Tells an empty file from one that could not be opened.
  result.opened = true;
  for (;;) {
    FavouriteEntry e;
    for (int i = 0; i < kFavouriteFields; ++i) {
      std::string line;
      // Running out of lines leaves here and drops the half-filled entry, so seven lines give one
      // entry.
      if (!in.ReadTextLine(line)) return result;
      e.fields[i] = Cp1251ToUtf8(line);
    }
    result.entries.push_back(std::move(e));
  }
}

bool WriteFavourites(const std::filesystem::path& path, const std::vector<FavouriteEntry>& entries, int language,
                     std::string* error) {
  TextFileWriter out(path, language);
  for (const FavouriteEntry& e : entries) {
    if (e.Blank()) continue;
    // The field is taken by value because line breaks are replaced in it; the caller's entries
    // stay unchanged.
    for (std::string field : e.fields) {
      std::replace_if(
          field.begin(), field.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
      out.WriteLine(Utf8ToCp1251(field));
    }
  }
  const bool ok = out.Close();
  if (!ok && error) *error = out.Error();
  return ok;
}

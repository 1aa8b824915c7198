#pragma once
// The list of favourite models, "base.ini" in the program folder: for each entry five lines
// (category, author, title, model folder, comment), Windows-1251 with CR LF line ends, in
// list order, without header or count. An entry cut short by the end of the file is not an
// entry; a last line without its line end still counts.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

inline constexpr int kFavouriteFields = 5;

struct FavouriteEntry {
  // Category, author, title, folder, comment (UTF-8).
  std::array<std::string, kFavouriteFields> fields;
  const std::string& Category() const { return fields[0]; }
  // Every field empty: a row that holds no entry.
  bool Blank() const;
  bool operator==(const FavouriteEntry&) const = default;
};

std::filesystem::path FavouritesPath();

struct FavouritesRead {
  bool opened = false;
  std::vector<FavouriteEntry> entries;
};

// Reads the complete entries of the file.
FavouritesRead ReadFavourites(const std::filesystem::path& path);

// Writes the entries that are not blank in place of the file. A line break inside a field
// becomes a blank, so every entry keeps its five lines. False with the reason when the file
// cannot be created or written (in `language`).
bool WriteFavourites(const std::filesystem::path& path, const std::vector<FavouriteEntry>& entries, int language,
                     std::string* error = nullptr);

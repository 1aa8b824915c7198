#pragma once
// The cells of the text report's tables. The report window offers ";" as the separator of a
// report meant for a spreadsheet: with it every cell of every table row is a field of its
// own, and each row of a table has as many fields as its header, so the file reads as
// semicolon-separated values. Every other separator keeps the printed layout, where some
// cells are parted by blanks or by the frame's bars only.
#include <string>
#include <string_view>

#include "texts/program_text.h"

// The separator that makes the tables semicolon-separated values.
inline constexpr char kCsvSeparator = ';';

inline bool SeparatesEveryCell(char separator) { return separator == kCsvSeparator; }

// A cell that follows another in a row, with the blanks the printed layout puts before it:
// with every cell separated the separator leads it, in place of its first blank when it has
// one, so the row keeps its width.
inline std::string NextCell(char separator, std::string_view cell) {
  if (!SeparatesEveryCell(separator)) return std::string(cell);
  if (!cell.empty() && cell.front() == ' ') cell.remove_prefix(1);
  return std::string(1, separator) + std::string(cell);
}

// A header or row of the printed layout whose cells are parted by the frame's bars "|":
// with every cell separated each bar becomes the separator.
inline std::string CellBars(char separator, std::string_view text) {
  std::string out(text);
  if (SeparatesEveryCell(separator))
    for (char& c : out)
      if (c == '|') c = separator;
  return out;
}

// The heading of a table's position column. A Russian report keeps each table's own text
// ("№pos", "№ пол", "Nпол", "№ pol"); any other language heads every such column with the
// catalogue's one title of the position number, put where the Russian letters stand and
// filled with blanks to their count, so the columns keep their widths.
inline std::string PositionHead(int language, std::string_view russian) {
  if (language == 0) return std::string(russian);
  const std::size_t first = russian.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string(russian);
  const std::size_t last = russian.find_last_not_of(' ');
  std::size_t letters = 0;
  for (std::size_t i = first; i <= last; ++i)
    if ((static_cast<unsigned char>(russian[i]) & 0xC0) != 0x80) ++letters;
  std::string title = LangText(language, ProgramMessage::PositionNumberTitle);
  if (title.size() < letters) title.append(letters - title.size(), ' ');
  return std::string(russian.substr(0, first)) + title + std::string(russian.substr(last + 1));
}

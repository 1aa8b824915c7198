#pragma once
// The cells of the text report's tables. The report window offers ";" as the separator of a
// report meant for a spreadsheet: with it every cell of every table row is a field of its
// own, and each row of a table has as many fields as its header, so the file reads as
// semicolon-separated values. Every other separator keeps the printed layout, where some
// cells are parted by blanks or by the frame's bars only.
#include <string>
#include <string_view>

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

#pragma once
// Reading a ';'-separated text file for the CSV import of the value tables. The file is
// Windows-1251 text with LF or CR LF line ends (the last line also without a line end). A line
// is a row only when it has a ';' before its last character: a line holding one cell, a cell
// and a trailing ';', or nothing is passed over. Cells are the texts between the separators,
// taken as they are (no quoting, no trimming); a ';' that ends the line opens no cell. The
// first row is the heading.
#include <filesystem>
#include <string>
#include <vector>

struct CsvTable {
  std::vector<std::vector<std::string>> rows;  // row 0 is the heading; cells in UTF-8
  int columns = 0;                             // cells of the longest row
};

// Reads the file; false with the reason when it cannot be opened.
bool ReadCsvFile(const std::filesystem::path& path, CsvTable& table, int language, std::string* error = nullptr);

// The cells of one line; a ';' that ends the line opens no cell.
std::vector<std::string> SplitCsvLine(const std::string& line);

#pragma once
// Reading a ';'-separated text file for the CSV import of the value tables, and choosing
// two of its columns as the positions and values of a table. The file is Windows-1251 text
// with LF or CR LF line ends; every line is a row (the last one also without a line end),
// blank lines excepted. Cells are the texts between the separators, taken as they are (no
// quoting, no trimming). The first row is the heading.
#include <filesystem>
#include <string>
#include <vector>

#include "input/key_positions.h"

struct CsvTable {
  std::vector<std::vector<std::string>> rows;  // row 0 is the heading; cells in UTF-8
  int columns = 0;                              // cells of the longest row
};

// Reads the file; false with the reason when it cannot be opened.
bool ReadCsvFile(const std::filesystem::path& path, CsvTable& table, std::string* error = nullptr);

// The cells of one line.
std::vector<std::string> SplitCsvLine(const std::string& line);

// The data rows (every row after the heading) as typed table rows: column positionColumn
// (1-based) as the position, column valueColumn as the value. A row that lacks a column gives
// an empty text for it.
std::vector<TableRow> CsvColumnsToRows(const CsvTable& table, int positionColumn, int valueColumn);

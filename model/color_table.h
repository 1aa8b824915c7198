#pragma once
// The vector colour table: up to 501 rows of two colours (column 0 the contour colour,
// column 1 the position colour of the row), kept per model in "ColorVC.ini" of the model
// folder, with a program-wide default copy "ColorVC.ini" in the program folder.
//
// The file is text, Windows-1251, CR LF: for each row, column 0 then column 1, each on
// its own line as a signed decimal integer (0x00BBGGRR), so it has 2 x rows lines.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

class SeriesStore;

inline constexpr int32_t kColorTableCapacity = 501;
inline constexpr int32_t kDefaultColorRows = 17;

using ColorTableData = std::array<std::array<int32_t, 2>, kColorTableCapacity>;

// A table holding the 17 default rows and zeros after them.
ColorTableData DefaultColorTableData();

// Writes the 17 default colours (the same in both columns) into rows 0-16, whatever
// rows is, and returns 17 when rows is above 16, else rows.
int32_t DefaultColorTable(int32_t rows, ColorTableData& table);

// The program folder's default copy of "ColorVC.ini".
std::filesystem::path DefaultColorTablePath();

// The bytes of the file for rows (kept within 0..501) rows of table: what a save and the
// colour window write into the model folder (through the store, WriteStoreFile) and the
// start-up into the program folder.
std::string ColorTableText(int32_t rows, const ColorTableData& table);

// What reading one colour-table file found.
struct ColorTableRead {
  bool opened = false;  // the file existed and was opened
  int32_t rows = 0;     // complete rows read
  bool cutRow = false;  // the file ends after the first colour of a row
  int badLine = 0;      // the line that is not a decimal integer (reading stopped there), or 0
  std::string reason;   // why that line was refused
};

// Reads `file` into table: at most `rows` rows (kept within 0..501; later rows of the file
// are ignored), counting the complete ones. A row whose second line is missing keeps its new
// first colour and is not counted; a line that is not a decimal integer ends the reading,
// the rows before it keeping their new values; the file is closed in every case. A missing
// file is not opened and changes nothing: the open of a model folder then takes the default
// colours (model_folder_detail::StageSettings). The one reader of the file: a file saved by a
// text editor reads too (LF line ends, a UTF-8 byte-order mark).
ColorTableRead ReadColorTableFile(const std::filesystem::path& file, int32_t rows, ColorTableData& table, int language);
// The same, of the file `name` of the store's folder: its memory when the store holds the
// folder in memory (a model opened read-only).
ColorTableRead ReadColorTableFile(const SeriesStore& store, const std::string& name, int32_t rows,
                                  ColorTableData& table, int language);

// Start-up: the default rows into `table` and `rows`, and the default copy written to the
// program folder. A failed write changes nothing else and is returned.
bool InitColorTableDefaults(ColorTableData& table, int32_t& rows, int language, std::string* error = nullptr);

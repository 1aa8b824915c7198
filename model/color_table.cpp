/*
 * Converts the vector colour table to and from text, two lines a row, and fills in the default
 * colours. Both file readers only open a line reader, one on a path and one through the store, and
 * pass it to ReadColorTableLines, so the same parsing rules hold for both. Start-up chains the
 * other half: defaults into the caller's table, table to text, text to the program folder.
 */
#include "model/color_table.h"

#include <algorithm>

#include "model/clamp_count.h"
#include "model/cp1251.h"
#include "model/file_set.h"
#include "model/program_folder.h"
#include "model/series.h"
#include "model/text_utils.h"

namespace {

// black, green, blue, maroon, aqua, red, gray, yellow, purple, silver, lime, teal, navy,
// fuchsia, silver, olive, gray
constexpr std::array<int32_t, kDefaultColorRows> kDefaultColors = {
    0,        32768, 16711680, 128,     16776960, 255,      8421504, 65535,   8388736,
    12632256, 65280, 8421376,  8388608, 16711935, 12632256, 32896,   8421504,
};

constexpr ColorTableData DefaultData() {
  ColorTableData t{};
  for (int32_t r = 0; r < kDefaultColorRows; ++r) t[r] = {kDefaultColors[r], kDefaultColors[r]};
  return t;
}

}  // namespace

ColorTableData DefaultColorTableData() { return DefaultData(); }

int32_t DefaultColorTable(int32_t rows, ColorTableData& table) {
  for (int32_t r = 0; r < kDefaultColorRows; ++r) table[r] = {kDefaultColors[r], kDefaultColors[r]};
  // The result is a usable count, not the number written: 501 gives 17, while 5 gives 5 although
  // 17 rows were filled.
  return rows > kDefaultColorRows - 1 ? kDefaultColorRows : rows;
}

std::filesystem::path DefaultColorTablePath() { return VeltProgramDir() / "ColorVC.ini"; }

std::string ColorTableText(int32_t rows, const ColorTableData& table) {
  std::string text;
  rows = ClampCount(rows, kColorTableCapacity);
  for (int32_t r = 0; r < rows; ++r)
    for (int column = 0; column < 2; ++column) text += FormatInt(table[r][column]) + "\r\n";
  return text;
}

namespace {

ColorTableRead ReadColorTableLines(TextLineReader& in, int32_t rows, ColorTableData& table, int language) {
  ColorTableRead result;
  if (!in.IsOpen()) return result;
  result.opened = true;
  rows = ClampCount(rows, kColorTableCapacity);
  std::string line;
  for (int32_t r = 0; r < rows; ++r) {
    for (int column = 0; column < 2; ++column) {
      if (!in.ReadTextLine(line)) {
        // Ending at column 0 is a normal end between rows; at column 1 the row's first colour is
        // already stored.
        result.cutRow = column == 1;
        return result;
      }
      // A text editor may have saved the file as UTF-8 with a byte-order mark.
      if (r == 0 && column == 0 && line.starts_with(kUtf8ByteOrderMark)) line.erase(0, kUtf8ByteOrderMark.size());
      try {
        table[r][column] = ParseStrictInt(line, language);
      } catch (const ConversionError& e) {
        result.badLine = 2 * r + column + 1;
        result.reason = e.what();
        return result;
      }
    }
    // Set only after both columns, so the early returns above leave just the complete rows here.
    result.rows = r + 1;
  }
  return result;
}

}  // namespace

ColorTableRead ReadColorTableFile(const std::filesystem::path& file, int32_t rows, ColorTableData& table,
                                  int language) {
  TextLineReader in(file);
  return ReadColorTableLines(in, rows, table, language);
}

ColorTableRead ReadColorTableFile(const SeriesStore& store, const std::string& name, int32_t rows,
                                  ColorTableData& table, int language) {
  TextLineReader in = ReadStoreText(store, name);
  return ReadColorTableLines(in, rows, table, language);
}

bool InitColorTableDefaults(ColorTableData& table, int32_t& rows, int language, std::string* error) {
  // Table and count are set before the write, so the defaults hold in memory even when the file
  // cannot be written.
  rows = DefaultColorTable(kColorTableCapacity, table);
  const std::string text = ColorTableText(rows, table);
  return WriteFileReplacing(DefaultColorTablePath(), text.data(), text.size(), language, error);
}

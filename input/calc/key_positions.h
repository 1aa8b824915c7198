#pragma once
// The key-position rule of the value tables, without a window. A per-position series holds
// one record per position of the cycle (key flag, value); the positions the user entered are
// its key positions and the others are filled in between. A table lists only the key
// positions, one row each (position, value in display units), and writes its rows back:
// every listed position becomes a key position and every other position a filled one.
//
// Values are stored in SI units and shown as stored x factor in the digits of their
// quantity. A row keeps the stored value it was shown for: as long as its text is the text
// the table showed, writing the row back stores that value unchanged, so refreshing a table
// never rounds a value to the digits on the screen.
//
// Every write goes through the series; what could not be written is collected in a WriteLog
// for the window to report.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/arg.h"
#include "model/key_series.h"
#include "model/series.h"
#include "model/text_utils.h"
#include "model/units.h"

// Display of a series: units, the display factor and the quantity code of FormatByQuantity.
struct ValueScale {
  ED_IZM units;
  double factor = 1;
  int quantity = 0;
  int language = 0;  // of the message of a text that is not a number
  // Text of a stored value in display units.
  std::string Show(double stored) const;
  // Stored value of a typed text (ParseNumber / factor); throws ConversionError.
  double Parse(std::string_view text) const;
};

// How the position cells are read: leniently (ParseNumber, truncated toward zero) or only
// as whole numbers (anything else throws ConversionError "not a valid integer value", in
// `language`).
enum class PositionRule { Lenient, Whole };
int ParsePosition(std::string_view text, PositionRule rule, int language);

// One data row of a table. `shown` and `stored` remember what the table put into the value
// cell; a row typed or pasted by the user has fromTable false.
struct TableRow {
  std::string position;
  std::string value;
  std::string shown;
  double stored = 0;
  bool fromTable = false;

  // A row the table shows for a stored value.
  static TableRow Shown(int position, double stored, const ValueScale& scale);
  // A row of typed texts.
  static TableRow Typed(std::string position, std::string value);
};

// The stored value a row stands for: the remembered value while its text is unchanged, else
// the typed text read in display units. Throws ConversionError.
double RowValue(const TableRow& row, const ValueScale& scale);

// What a table shows for a series with too few key positions.
enum class FewKeys {
  EndRows,          // no key position: positions 0 and n-1 with their values, made keys
  EndRowsBelowTwo,  // fewer than two key positions: the same
  Keep,             // the rows as they are (nothing is written)
};

// Grid -> series (GridToArg): rows in order (a row left blank is passed over); the first
// row that lists a position 0 .. n-1
// makes it a key position with the row's value; rows outside the cycle or repeating a
// position have no effect; every position no row lists becomes a filled position; then the
// series is filled. Every row is read before anything is written, so a row that cannot be
// read (ConversionError) leaves the series as it was.
void StoreRows(KeySeries& series, int n, const std::vector<TableRow>& rows, const ValueScale& scale, PositionRule rule,
               WriteLog& log);

// The rows of a table as a closing window writes them, so that a text that is not a number
// never keeps the window open: a cell that cannot be read gets back what the table showed in
// it (`origins`, row for row), so its key keeps the value last accepted; a row that has
// nothing readable to go back to (typed or pasted, never shown for a stored value) is left
// out. Every refusal is handed to `drop` first; false throws it as StoreRows would.
std::vector<TableRow> RowsKeepingShown(const std::vector<TableRow>& rows, const std::vector<TableRow>& origins,
                                       const ValueScale& scale, PositionRule rule,
                                       const std::function<bool(const ConversionError&)>& drop);

// Series -> grid (ArgToGrid): one row per key position, in position order. With too few key
// positions the rule of `few` applies; nullopt means the table keeps the rows it has.
std::optional<std::vector<TableRow>> LoadRows(KeySeries& series, int n, const ValueScale& scale, FewKeys few,
                                              WriteLog& log);

// The row that Add puts below the last row, from the selected data row s (0-based): the
// position before it with the same value when s lists the last position of the cycle; the
// position after it with the same value when s is the last row; else the middle position
// (truncated) and the mean value of s and the row below. nullopt when s is not a row.
std::optional<TableRow> RowToAdd(const std::vector<TableRow>& rows, int s, int n, const ValueScale& scale,
                                 PositionRule rule);

// Delete: the position of data row s becomes a filled position (its value kept). Refused
// (false, nothing written) unless the table has at least two rows.
bool DeleteKey(KeySeries& series, const std::vector<TableRow>& rows, int s, int n, PositionRule rule, int language,
               WriteLog& log);

// Swaps the values of data rows a and b; each keeps its position. False when either is not
// a row.
bool SwapValues(std::vector<TableRow>& rows, int a, int b);

// Rotates the whole law by one position, left (every value one position earlier, the first
// one to the end) or right; every position becomes a key position. Nothing is written when
// a record cannot be read.
void ShiftCycle(KeySeries& series, int n, bool left, WriteLog& log);
